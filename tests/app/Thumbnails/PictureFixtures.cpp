/*
 * Makes the picture files that the thumbnail tests decode, and the reference images they are
 * checked against. makeAll runs one shell command per file: mostly ImageMagick convert drawing
 * four coloured quadrants, plus ffmpeg and printf for files that are not pictures. It also writes
 * two DNG files built by hand with makeDng, whose TIFF directories come from Ifd. oracleImage
 * decodes a fixture by a separate route, dcraw for DNG and convert otherwise, and quadrantCentres
 * samples each quadrant's middle so that both can be compared with quadrantColours.
 */
#include "PictureFixtures.h"

#include "HangGuard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace PictureFixtures {

namespace {

// The canvas takes colour 0, which stays in the top-left, and three rectangles then paint colours
// 1, 2 and 3 on the top-right, bottom-left and bottom-right. For 64x48 they span 32,0 to 63,23,
// then 0,24 to 31,47, then 32,24 to 63,47. Each arg call fills every occurrence of the
// lowest-numbered placeholder left, so %5, %6, %9 and %11 each land in two places.
QString quadrantDraw(int width, int height)
{
    const QVector<QColor> colours = quadrantColours();
    const int halfW = width / 2, halfH = height / 2;
    return QStringLiteral("-size %1x%2 xc:'%3' -fill '%4' -draw 'rectangle %5,0 %6,%7' "
                          "-fill '%8' -draw 'rectangle 0,%9 %10,%11' -fill '%12' -draw 'rectangle %5,%9 %6,%11'")
        .arg(width)
        .arg(height)
        .arg(colours[0].name(), colours[1].name())
        .arg(halfW)
        .arg(width - 1)
        .arg(halfH - 1)
        .arg(colours[2].name())
        .arg(halfH)
        .arg(halfW - 1)
        .arg(height - 1)
        .arg(colours[3].name());
}

// Writes little-endian, overwriting bytes already in out; callers size out first.
void putU16(QByteArray& out, int at, quint16 value)
{
    out[at] = char(value & 0xFF);
    out[at + 1] = char(value >> 8);
}

// Works like putU16 but with four bytes, so 0x12345678 is written as 78 56 34 12.
void putU32(QByteArray& out, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A little-endian TIFF directory builder: entries sorted by tag; values longer
// than four bytes go into the data area after the directory.
class Ifd {
public:
    // value holds the little-endian bytes. type is the TIFF field type (1 byte, 2 ASCII, 3 short,
    // 4 long, 5 rational, 10 signed rational), and count is in values, not bytes.
    void add(quint16 tag, quint16 type, quint32 count, const QByteArray& value) { entries.append({tag, type, count, value}); }
    void shorts(quint16 tag, std::initializer_list<quint16> values)
    {
        QByteArray v(int(values.size()) * 2, 0);
        int i = 0;
        for (quint16 value : values)
            putU16(v, 2 * i++, value);
        add(tag, 3, quint32(values.size()), v);
    }
    void longs(quint16 tag, std::initializer_list<quint32> values)
    {
        QByteArray v(int(values.size()) * 4, 0);
        int i = 0;
        for (quint32 value : values)
            putU32(v, 4 * i++, value);
        add(tag, 4, quint32(values.size()), v);
    }
    void bytes(quint16 tag, std::initializer_list<quint8> values)
    {
        QByteArray v;
        for (quint8 value : values)
            v.append(char(value));
        add(tag, 1, quint32(values.size()), v);
    }
    // The count includes the terminating NUL.
    void ascii(quint16 tag, const QByteArray& text) { add(tag, 2, quint32(text.size() + 1), text + '\0'); }
    // Each rational is a numerator followed by a denominator, four bytes each.
    void srationals(quint16 tag, std::initializer_list<std::pair<qint32, qint32>> values)
    {
        QByteArray v(int(values.size()) * 8, 0);
        int i = 0;
        for (auto [n, d] : values) {
            putU32(v, 8 * i, quint32(n));
            putU32(v, 8 * i + 4, quint32(d));
            ++i;
        }
        add(tag, 10, quint32(values.size()), v);
    }
    void rationals(quint16 tag, std::initializer_list<std::pair<quint32, quint32>> values)
    {
        QByteArray v(int(values.size()) * 8, 0);
        int i = 0;
        for (auto [n, d] : values) {
            putU32(v, 8 * i, n);
            putU32(v, 8 * i + 4, d);
            ++i;
        }
        add(tag, 5, quint32(values.size()), v);
    }
    // Returns the bytes that write fills: a 2-byte count, 12 per entry, a 4-byte next-directory
    // offset, and each value over four bytes padded to even length. "Ostrel" plus its NUL is 7
    // bytes and takes 8.
    int size() const
    {
        int total = 2 + 12 * entries.size() + 4;
        for (const Entry& e : entries)
            if (e.value.size() > 4)
                total += (e.value.size() + 1) & ~1;
        return total;
    }
    // Writes the directory at offset (next directory 0).
    void write(QByteArray& out, int offset) const
    {
        // Entries go out sorted by tag, as TIFF directories list tags in ascending order. A value
        // of up to four bytes sits in the entry's own value field; a longer one goes in the data
        // area, at an even offset written into the entry. out must already span size() bytes from
        // offset.
        auto sorted = entries;
        std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        putU16(out, offset, quint16(sorted.size()));
        int data = offset + 2 + 12 * sorted.size() + 4;
        for (int i = 0; i < sorted.size(); ++i) {
            const Entry& e = sorted[i];
            const int at = offset + 2 + 12 * i;
            putU16(out, at, e.tag);
            putU16(out, at + 2, e.type);
            putU32(out, at + 4, e.count);
            if (e.value.size() <= 4) {
                for (int b = 0; b < e.value.size(); ++b)
                    out[at + 8 + b] = e.value[b];
            } else {
                putU32(out, at + 8, quint32(data));
                // Replaces exactly as many bytes as it inserts, so out keeps its length.
                out.replace(data, e.value.size(), e.value);
                data += (e.value.size() + 1) & ~1;
            }
        }
        putU32(out, offset + 2 + 12 * sorted.size(), 0);
    }

private:
    struct Entry {
        quint16 tag;
        quint16 type;
        quint32 count;
        QByteArray value;
    };
    QVector<Entry> entries;
};

}

// The colour order every fixture shares: top-left, top-right, bottom-left, bottom-right.
QVector<QColor> quadrantColours()
{
    return {QColor(220, 40, 30), QColor(40, 200, 60), QColor(30, 60, 210), QColor(230, 220, 50)};
}

// Runs the command through the shell within the hang bound. Failure, timeout or a nonzero exit
// gives a null array; success gives a non-null one even with no output, so callers whose command
// writes to a file tell the two apart with isNull.
QByteArray run(const QString& command)
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForFinished(kHangGuardMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("command failed: %s\n%s", qPrintable(command), process.readAllStandardError().constData());
        return QByteArray();
    }
    QByteArray out = process.readAllStandardOutput();
    // A successful run that printed nothing must not come back null and look like a failure.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Wraps text in single quotes for the shell. Each quote inside becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
QString quote(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QByteArray makeDng(int width, int height, const QByteArray& previewJpeg, int previewWidth, int previewHeight)
{
    // Sensor values of the quadrant colours in an RGGB mosaic, 12 bits used.
    const QVector<QColor> colours = quadrantColours();
    // One 16-bit sample per pixel.
    QByteArray raw(width * height * 2, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Uses the same quadrant index as quadrantColours: 2 for the lower half, plus 1 for
            // the right half.
            const QColor& c = colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
            // An RGGB mosaic: even rows alternate red and green, odd rows green and blue.
            const int channel = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);
            // Multiplying by 16 takes 8-bit values into 12 bits, so 255 becomes 4080, under the
            // white level of 4095 set below.
            const int value = (channel == 0 ? c.red() : channel == 1 ? c.green() : c.blue()) * 16;
            putU16(raw, 2 * (y * width + x), quint16(value));
        }

    const bool withPreview = !previewJpeg.isEmpty();
    // The raw image's directory: one uncompressed strip of 16-bit colour-filter samples, a 2x2
    // pattern of red, green, green, blue, black level 0 and white level 4095.
    Ifd sensor;
    sensor.longs(254, {0});
    sensor.longs(256, {quint32(width)});
    sensor.longs(257, {quint32(height)});
    sensor.shorts(258, {16});
    sensor.shorts(259, {1});
    sensor.shorts(262, {32803});
    sensor.longs(273, {0});  // patched below
    sensor.shorts(277, {1});
    sensor.longs(278, {quint32(height)});
    sensor.longs(279, {quint32(raw.size())});
    sensor.shorts(284, {1});
    sensor.shorts(33421, {2, 2});
    sensor.bytes(33422, {0, 1, 1, 2});
    sensor.longs(50714, {0});
    sensor.longs(50717, {4095});

    // With a preview, IFD0 is marked as a reduced-resolution image and the raw goes in the SubIFD;
    // without one, IFD0 is the raw image itself. It also carries an identity colour matrix and
    // neutral white balance.
    Ifd main;
    main.longs(254, {withPreview ? 1u : 0u});
    main.ascii(271, "Ostrel");
    main.ascii(272, "Fixture One");
    main.shorts(274, {1});
    main.bytes(50706, {1, 4, 0, 0});
    main.bytes(50707, {1, 1, 0, 0});
    main.ascii(50708, "Ostrel Fixture One");
    main.srationals(50721, {{1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 1}});
    main.shorts(50778, {21});
    main.rationals(50728, {{1, 1}, {1, 1}, {1, 1}});
    // The preview is one JPEG-compressed strip of three 8-bit channels, and tag 330 will point to
    // the sensor's directory.
    if (withPreview) {
        main.longs(256, {quint32(previewWidth)});
        main.longs(257, {quint32(previewHeight)});
        main.shorts(258, {8, 8, 8});
        main.shorts(259, {7});
        main.shorts(262, {6});
        main.longs(273, {0});
        main.shorts(277, {3});
        main.longs(278, {quint32(previewHeight)});
        main.longs(279, {quint32(previewJpeg.size())});
        main.longs(330, {0});
    }

    // Layout: header, IFD0, SubIFD (or the sensor data in IFD0 itself), pixel data.
    const int ifd0 = 8;
    // Without a preview, the sensor's tags go into IFD0 and the sensor directory is never written.
    if (!withPreview) {
        main.longs(256, {quint32(width)});
        main.longs(257, {quint32(height)});
        main.shorts(258, {16});
        main.shorts(259, {1});
        main.shorts(262, {32803});
        main.longs(273, {0});
        main.shorts(277, {1});
        main.longs(278, {quint32(height)});
        main.longs(279, {quint32(raw.size())});
        main.shorts(284, {1});
        main.shorts(33421, {2, 2});
        main.bytes(33422, {0, 1, 1, 2});
        main.longs(50714, {0});
        main.longs(50717, {4095});
    }
    // Each part starts where the one before ends. The sizes come from Ifd::size, so write must lay
    // out exactly that many bytes.
    const int subIfd = ifd0 + main.size();
    const int rawAt = withPreview ? subIfd + sensor.size() : subIfd;
    const int previewAt = rawAt + raw.size();

    // A little-endian TIFF header: "II", the number 42, and IFD0's offset.
    QByteArray out(previewAt + previewJpeg.size(), 0);
    out[0] = 'I';
    out[1] = 'I';
    putU16(out, 2, 42);
    putU32(out, 4, ifd0);
    main.write(out, ifd0);
    if (withPreview)
        sensor.write(out, subIfd);
    // The raw data and the preview overwrite zeros of the same length, so out keeps its size.
    out.replace(rawAt, raw.size(), raw);
    out.replace(previewAt, previewJpeg.size(), previewJpeg);

    // Offsets written as 0 above: find the entries and set them now.
    auto setLong = [&](int ifdOffset, quint16 tag, quint32 value) {
        // The entry count is little-endian. Each 12-byte entry keeps its value field 8 bytes in,
        // where a single long is stored inline.
        const int count = quint8(out[ifdOffset]) | (quint8(out[ifdOffset + 1]) << 8);
        for (int i = 0; i < count; ++i) {
            const int at = ifdOffset + 2 + 12 * i;
            if ((quint8(out[at]) | (quint8(out[at + 1]) << 8)) == tag)
                putU32(out, at + 8, value);
        }
    };
    if (withPreview) {
        setLong(ifd0, 273, quint32(previewAt));
        setLong(ifd0, 330, quint32(subIfd));
        setLong(subIfd, 273, quint32(rawAt));
    } else {
        setLong(ifd0, 273, quint32(rawAt));
    }
    return out;
}

// Returns the first of the four tools not found on the path, or an empty string when all are
// found.
QString missingTool()
{
    for (const char* tool : {"convert", "identify", "ffmpeg", "dcraw"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    return {};
}

// On any failure, sets *missing and returns an empty list, so missing must point somewhere; on
// success it is left unchanged.
QVector<Fixture> makeAll(const QString& folder, QString* missing)
{
    if (const QString tool = missingTool(); !tool.isEmpty()) {
        *missing = QStringLiteral("needs the tool %1, which is not installed").arg(tool);
        return {};
    }
    QDir().mkpath(folder);
    // The 64x48 quadrant canvas that most small pictures share.
    const QString q = quadrantDraw(64, 48);
    auto at = [&](const QString& name) { return quote(folder + QLatin1Char('/') + name); };
    struct Recipe {
        QString name;
        QString command;
        QString step;
        int tolerance;
        bool small;
    };
    // Sets alpha to 50% over the top-left 16x12, pixels 0 to 15 and 0 to 11, so the quadrant
    // centre at 16,12 keeps full opacity.
    const QString alphaCorner = QStringLiteral(" -alpha set -region 16x12+0+0 -channel A -evaluate set 50% +channel +region");
    // The last three recipes give a video, a sound file and a text file named .jpg, each with step
    // "none" and tolerance 0.
    const QVector<Recipe> recipes{
        {"large.jpg", "convert " + quadrantDraw(4000, 3000) + " -quality 92 " + at("large.jpg"), "qt", 8, false},
        {"photo.jpg", "convert " + quadrantDraw(640, 480) + " -quality 92 " + at("photo.jpg"), "qt", 8, true},
        {"rgba.png", "convert " + q + alphaCorner + " PNG32:" + at("rgba.png"), "qt", 3, true},
        {"deep.png", "convert " + q + " -depth 16 PNG48:" + at("deep.png"), "qt", 3, true},
        {"palette.png", "convert " + q + alphaCorner + " -colors 8 PNG8:" + at("palette.png"), "qt", 3, true},
        {"grey.png", "convert " + q + " -colorspace Gray -define png:color-type=0 -depth 8 PNG:" + at("grey.png"),
         "qt", 3, true},
        {"interlaced.png", "convert " + q + " -interlace PNG PNG24:" + at("interlaced.png"), "qt", 3, true},
        {"anim.gif", "convert " + q + " " + at("anim.gif"), "qt", 3, true},
        {"picture.bmp", "convert " + q + " BMP3:" + at("picture.bmp"), "qt", 3, true},
        {"picture.tiff", "convert " + q + " -compress lzw " + at("picture.tiff"), "qt", 3, true},
        {"picture.webp", "convert " + q + " -quality 95 " + at("picture.webp"), "qt", 8, true},
        {"picture.heic", "convert " + quadrantDraw(128, 96) + " -quality 95 " + at("picture.heic"), "heif", 8, true},
        {"clip.mp4", "ffmpeg -loglevel error -y -f lavfi -i testsrc=duration=0.2:size=64x48:rate=10 -pix_fmt yuv420p "
                         + at("clip.mp4"),
         "none", 0, true},
        {"tone.wav", "ffmpeg -loglevel error -y -f lavfi -i sine=duration=0.1 " + at("tone.wav"), "none", 0, true},
        {"notes.jpg", "printf 'These are notes, not a picture.\\n' > " + at("notes.jpg"), "none", 0, true},
    };
    QVector<Fixture> fixtures;
    for (const Recipe& recipe : recipes) {
        // Commands that write to a file print nothing, so only a null result, run's sign of
        // failure, stops the build.
        if (run(recipe.command).isNull()) {
            *missing = QStringLiteral("could not make %1").arg(recipe.name);
            return {};
        }
        fixtures.append({recipe.name, folder + QLatin1Char('/') + recipe.name, recipe.step, recipe.tolerance,
                         recipe.small});
    }
    // The DNG's preview is a real JPEG from ImageMagick.
    const QByteArray preview = run("convert " + quadrantDraw(160, 120) + " -quality 95 jpg:-");
    // Two 256x192 DNGs: one with the 160x120 preview JPEG, one with the raw data alone.
    for (const auto& [name, withPreview] : {std::pair{QStringLiteral("camera.dng"), true},
                                            std::pair{QStringLiteral("sensor.dng"), false}}) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(makeDng(256, 192, withPreview ? preview : QByteArray(), 160, 120)) < 0) {
            *missing = QStringLiteral("could not write %1").arg(name);
            return {};
        }
        fixtures.append({name, file.fileName(), withPreview ? "raw-thumb" : "raw", 12, true});
    }
    return fixtures;
}

QImage oracleImage(const Fixture& fixture)
{
    // dcraw -e writes out the embedded preview JPEG. Otherwise the raw is developed with the
    // camera white balance at half size, which for 256x192 gives 128x96. loadFromData picks the
    // format from the data.
    if (fixture.name.endsWith(QLatin1String(".dng"))) {
        const bool preview = fixture.step == QLatin1String("raw-thumb");
        const QByteArray out = preview ? run("dcraw -e -c " + quote(fixture.path))
                                       : run("dcraw -h -w -q 0 -c " + quote(fixture.path));
        QImage image;
        image.loadFromData(out);
        return image.convertToFormat(QImage::Format_RGBA8888);
    }
    // [0] selects the first frame, which matters for the animated GIF; identify prints width and
    // height separated by a space.
    const QByteArray size = run("identify -format '%w %h' " + quote(fixture.path + "[0]"));
    const QList<QByteArray> parts = size.split(' ');
    if (parts.size() != 2)
        return QImage();
    const int width = parts[0].toInt(), height = parts[1].toInt();
    const QByteArray pixels = run("convert " + quote(fixture.path + "[0]") + " -depth 8 rgba:-");
    // Returns a null image unless convert gave exactly 4 bytes per pixel for the size identify
    // reported.
    if (pixels.size() != width * height * 4)
        return QImage();
    // copy() detaches the image from pixels, which goes out of scope on return.
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()), width, height, width * 4,
                  QImage::Format_RGBA8888)
        .copy();
}

// Samples the middle of each quadrant in quadrantColours' order; for 64x48 these are 16,12, then
// 48,12, then 16,36, then 48,36.
QVector<QColor> quadrantCentres(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width(), h = rgba.height();
    QVector<QColor> centres;
    for (const QPoint& p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                            QPoint(3 * w / 4, 3 * h / 4)})
        centres.append(rgba.pixelColor(p));
    return centres;
}

}
