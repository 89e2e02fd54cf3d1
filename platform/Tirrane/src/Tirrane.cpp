/*
 * Routes printf-style log calls, narrow or wide, to named spdlog channels, each a size-capped
 * rotating file opened by the Init functions and held in one process-wide registry. Write first
 * checks a cached lowest level, so filtered lines cost no lock. It then looks up the channel and
 * formats the text only if that logger will take the line. Before any channel is opened, only
 * error and critical lines (levels 4 and up) get out, printed to stderr. ShutdownSpdLog flushes
 * and drops every logger, and calls then fall back the same way until a channel is opened again.
 */
#include "Tirrane/Tirrane.h"
#include "WideText.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* DefaultChannel = "";

// A log never grows without bound: at the cap it moves aside, and only the newest files are kept.
constexpr size_t MaxFileBytes = 2 * 1024 * 1024;
constexpr size_t KeptOldFiles = 2;

// Information and above unless VELMORA_LOG_LEVEL asks for more (or less): "debug" adds the per-item lines.
spdlog::level::level_enum ConfiguredLevel()
{
    const char* wanted = std::getenv("VELMORA_LOG_LEVEL");
    // An unset or empty variable leaves the level at information.
    if (!wanted || !*wanted)
        return spdlog::level::info;
    const auto level = spdlog::level::from_str(wanted);
    // from_str answers "off" for a name it does not know: a typo must not silence the log.
    return level == spdlog::level::off && std::string(wanted) != "off" ? spdlog::level::info : level;
}

class Registry {
public:
    static Registry& Instance()
    {
        // A function-local static is built once, on first use, even when threads race to it.
        static Registry registry;
        return registry;
    }

    bool Open(const std::string& channel, const std::string& fileName, const std::string& folder)
    {
        try {
            // create_directories and the sink both throw on failure; the catch below turns that
            // into a false answer and a line on stderr.
            std::filesystem::path dir(folder.empty() ? std::string(".") : folder);
            std::filesystem::create_directories(dir);
            auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dir / fileName).string(), MaxFileBytes,
                                                                               KeptOldFiles);
            auto logger = std::make_shared<spdlog::logger>(channel.empty() ? "default" : channel, sink);
            logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] [%t] %v");
            logger->set_level(ConfiguredLevel());
            // A crash must not take the last lines with it.
            logger->flush_on(spdlog::level::trace);
            std::lock_guard lock(mutex_);
            // lowest_ is the minimum over the channels' levels, which lets AnyTakes reject a line
            // before the lock; only Clear raises it again, to off.
            lowest_.store(std::min<int>(lowest_.load(), logger->level()));
            // Opening a channel again replaces its logger; a caller still holding the old one from
            // Find keeps it alive until it lets go.
            loggers_[channel] = std::move(logger);
            return true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Tirrane: cannot open log %s/%s: %s\n", folder.c_str(), fileName.c_str(), e.what());
            return false;
        }
    }

    std::shared_ptr<spdlog::logger> Find(std::string_view channel)
    {
        std::lock_guard lock(mutex_);
        // The std::less<> comparator lets the string_view be looked up without building a
        // std::string.
        auto it = loggers_.find(channel);
        return it == loggers_.end() ? nullptr : it->second;
    }

    void Clear()
    {
        std::lock_guard lock(mutex_);
        for (auto& [name, logger] : loggers_)
            logger->flush();
        loggers_.clear();
        lowest_.store(spdlog::level::off);
    }

    // No logger takes a line below this level: such lines cost no lock and no lookup.
    bool AnyTakes(spdlog::level::level_enum level) const { return level >= lowest_.load(std::memory_order_relaxed); }

private:
    std::atomic<int> lowest_{spdlog::level::off};
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers_;
};

// Maps the caller's 0 to 5 onto spdlog's trace to critical: -1 becomes trace, 3 becomes warn, 7
// becomes critical.
spdlog::level::level_enum ToLevel(int level)
{
    if (level <= 0)
        return spdlog::level::trace;
    if (level >= 5)
        return spdlog::level::critical;
    return static_cast<spdlog::level::level_enum>(level);
}

// Lines below the logger's level are never formatted; before set-up, errors still reach someone.
template <typename MakeText>
void Write(std::string_view channel, std::string_view sourceFile, int line, int level, MakeText makeText)
{
    // Error and critical skip the cheap test so that, with no logger open, they still reach the
    // stderr fallback below.
    if (level < 4 && !Registry::Instance().AnyTakes(ToLevel(level)))
        return;
    auto logger = Registry::Instance().Find(channel);
    if (!logger) {
        if (level >= 4)
            std::fprintf(stderr, "[%.*s:%d] %s\n", static_cast<int>(sourceFile.size()), sourceFile.data(), line,
                         makeText().c_str());
        return;
    }
    // lowest_ spans every channel, so this logger's own level is checked too; makeText runs only
    // here or in the fallback.
    if (logger->should_log(ToLevel(level)))
        logger->log(ToLevel(level), "[{}:{}] {}", sourceFile, line, makeText());
}

std::string FormatV(const char* format, va_list args)
{
    if (!format)
        return {};
    va_list copy;
    // vsnprintf consumes the list it is given, so the sizing pass works on a copy and args stays
    // usable for the second pass.
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    // On an encoding error the raw format string is logged instead.
    if (n < 0)
        return format;
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    // For a 600-character result, n is 600: 601 chars leave room for the terminator, then the size
    // drops back to 600.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string FormatWideV(const wchar_t* format, va_list args)
{
    if (!format)
        return {};
    // vswprintf says only "failed" when the buffer is short, so grow to a cap.
    for (size_t size = 512; size <= (1u << 20); size *= 4) {
        // The tries are 512, 2048, 8192, 32768, 131072 and 524288 wide characters; the next step,
        // 2097152, passes the cap.
        std::vector<wchar_t> buffer(size);
        va_list copy;
        va_copy(copy, args);
        int n = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n >= 0)
            return Tirrane::WideToUtf8(std::wstring(buffer.data(), static_cast<size_t>(n)));
    }
    // When no buffer is accepted, the unformatted text is logged with a marker.
    return Tirrane::WideToUtf8(format) + " [unformattable]";
}

}

bool InitSpdLogA(const char* fileName, const char* folder)
{
    return Registry::Instance().Open(DefaultChannel, fileName ? fileName : "", folder ? folder : "");
}

bool InitSpdLogW(const wchar_t* fileName, const wchar_t* folder)
{
    return Registry::Instance().Open(DefaultChannel, Tirrane::WideToUtf8(fileName), Tirrane::WideToUtf8(folder));
}

void SpdLogA(const char* sourceFile, int line, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The lambda holds args by reference, and Write calls it before va_end runs, while the list is
    // still live.
    Write(DefaultChannel, sourceFile ? sourceFile : "", line, level, [&] { return FormatV(format, args); });
    va_end(args);
}

void SpdLogW(const wchar_t* sourceFile, int line, int level, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    Write(DefaultChannel, Tirrane::WideToUtf8(sourceFile), line, level, [&] { return FormatWideV(format, args); });
    va_end(args);
}

bool InitSpdLogChannelA(const char* channel, const char* fileName, const char* folder)
{
    return Registry::Instance().Open(channel ? channel : "", fileName ? fileName : "", folder ? folder : "");
}

void SpdLogChannelV(const char* channel, const char* sourceFile, int line, int level, const char* format,
                    va_list args)
{
    // args belongs to the caller, who must va_end it; it is read at most once here.
    Write(channel ? channel : "", sourceFile ? sourceFile : "", line, level, [&] { return FormatV(format, args); });
}

void SpdLogChannelText(const char* channel, const char* sourceFile, int line, int level, const char* text)
{
    Write(channel ? channel : "", sourceFile ? sourceFile : "", line, level,
          [&] { return std::string(text ? text : ""); });
}

void ShutdownSpdLog()
{
    // Every logger is flushed before it is dropped, so buffered lines reach their files.
    Registry::Instance().Clear();
}
