#pragma once
// A FAT32 card made by mkfs.fat and mcopy whose table was then damaged: one
// file's entry claims five clusters where its chain holds two (the engine cuts
// it to its chain), another's chain of three breaks after the second (the rest
// is guessed over the free clusters after it), a third is whole. Clusters are
// 512 bytes; the guessed file's clusters lie in a row, so its guess is right.
#include "HangGuard.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>

namespace DamagedCard {

struct Card {
    QString path;
    QByteArray whole, cut, guessed;  // the bytes written as WHOLE.JPG, CUT.JPG, GUESSED.JPG
    QString why;                     // what failed, empty when the card is made
};

inline QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

inline bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MTOOLS_SKIP_CHECK", "1");
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    return process.waitForFinished(kHangGuardMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A FAT32 image made by mkfs.fat holding the files given (8.3 names) through mcopy.
inline bool makeFatImage(const QString& image, const QString& work, const QList<QPair<QString, QByteArray>>& files)
{
    if (!runTool("mkfs.fat", {"-F", "32", "-s", "1", "-S", "512", "-C", image, "65536"}))
        return false;
    QDir().mkpath(work);
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(work).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        file.close();
        if (!runTool("mcopy", {"-i", image, file.fileName(), "::/" + name}))
            return false;
    }
    return true;
}

// The little-endian value of size bytes at offset.
inline quint32 readLe(const QByteArray& bytes, int offset, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uchar(bytes.at(offset + i));
    return value;
}

inline void writeLe32(QByteArray& bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (8 * i));
}

inline Card make(const QString& dir)
{
    Card card;
    card.path = QDir(dir).filePath("card.img");
    card.whole = pattern(3000, 1);
    card.cut = pattern(1024, 2);
    card.guessed = pattern(1536, 3);
    if (!makeFatImage(card.path, QDir(dir).filePath("src"),
                      {{"WHOLE.JPG", card.whole}, {"CUT.JPG", card.cut}, {"GUESSED.JPG", card.guessed}})) {
        card.why = "mkfs.fat or mcopy failed";
        return card;
    }
    QFile file(card.path);
    if (!file.open(QIODevice::ReadWrite)) {
        card.why = "the image cannot be opened";
        return card;
    }
    QByteArray bytes = file.readAll();
    const quint32 sector = readLe(bytes, 11, 2), perCluster = readLe(bytes, 13, 1), reserved = readLe(bytes, 14, 2);
    const quint32 fats = readLe(bytes, 16, 1), fatSectors = readLe(bytes, 36, 4), rootCluster = readLe(bytes, 44, 4);
    if (perCluster * sector != 512) {
        card.why = "mkfs.fat made clusters of another size";
        return card;
    }
    const int root = int((reserved + fats * fatSectors) * sector + (rootCluster - 2) * 512);
    auto entryOf = [&](const char* shortName) {
        for (int at = root; at < root + 512; at += 32) {
            if (bytes.mid(at, 11) == shortName)
                return at;
        }
        return -1;
    };
    const int cutEntry = entryOf("CUT     JPG"), guessedEntry = entryOf("GUESSED JPG");
    const quint32 first = guessedEntry < 0 ? 0 : (readLe(bytes, guessedEntry + 20, 2) << 16) | readLe(bytes, guessedEntry + 26, 2);
    const quint32 second = readLe(bytes, int(reserved * sector + first * 4), 4) & 0x0FFFFFFF;
    if (cutEntry < 0 || guessedEntry < 0 || second != first + 1) {
        card.why = "mcopy laid the files out otherwise";
        return card;
    }
    writeLe32(bytes, cutEntry + 28, 5 * 512);
    for (quint32 k = 0; k < fats; ++k)
        writeLe32(bytes, int((reserved + k * fatSectors) * sector + second * 4), 0);
    file.seek(0);
    if (file.write(bytes) != bytes.size())
        card.why = "the image cannot be written";
    return card;
}

}  // namespace DamagedCard
