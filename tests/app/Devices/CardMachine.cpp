/*
 * Builds fake machines for the device tests and points the code under test at them. Each build
 * call registers disks, partitions and mounts in sys. It then gives each disk's device node real
 * contents through writeDisk: a zero-filled file, a DOS partition table written by sfdisk, and for
 * each partition a FAT32 file system made by mkfs.fat in a side file and copied into place with
 * dd. use() exports the machine's root and any disk image files through two environment variables,
 * and useNone() removes both. Callers check missingTool() first, since every write runs those
 * external tools and throws when one fails.
 */
#include "CardMachine.h"

#include "HangGuard.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace {

// Bus paths handed to AddDisk as each disk's place under the fake system root; every disk built
// here gets a different one.
constexpr const char* ReaderBus = "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0";
constexpr const char* UsbDiskBus = "pci0000:00/0000:00:14.0/usb2/2-2/2-2:1.0/host7/target7:0:0/7:0:0:0";
constexpr const char* SecondReaderBus = "pci0000:00/0000:00:14.0/usb2/2-3/2-3:1.0/host8/target8:0:0/8:0:0:0";
constexpr const char* SlotBus = "platform/fe320000.mmc/mmc_host/mmc0/mmc0:aaaa";
constexpr const char* EmmcBus = "platform/fe330000.mmc/mmc_host/mmc1/mmc1:0001";
constexpr const char* NvmeBus = "pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0";
// 34 MiB: the smallest FAT32 mkfs.fat makes with its default cluster size.
constexpr quint64 FatSectors = 69632;

// Runs a tool to completion and feeds input to its stdin. Closing the write channel ends that
// input, so a tool that reads stdin, such as sfdisk here, can finish. A failed start, a timeout
// after kHangGuardMs, a crash or a non-zero exit code throws runtime_error carrying the command
// line and the tool's stderr.
void run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(kHangGuardMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error((program + " " + arguments.join(' ') + ": " + process.readAllStandardError())
                                     .toStdString());
}

QString str(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// Returns the name of the first tool not found on the executable search path, or an empty string
// when all three are present.
QString CardMachine::missingTool()
{
    for (const char* tool : {"mkfs.fat", "sfdisk", "dd"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    return {};
}

// Truncates the node and resizes it to sectors × 512 zero bytes; for example, 2048 + 69632 = 71680
// sectors give 36700160 bytes. Throws when the node can't be opened or resized, before any tool
// runs.
void CardMachine::writeDisk(const QString& node, quint64 sectors, const QList<Partition>& partitions)
{
    QFile file(node);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(qint64(sectors) * 512))
        throw std::runtime_error("cannot make " + node.toStdString());
    file.close();
    // sfdisk script: a DOS label, then one line per partition with its start and size, both in
    // 512-byte sectors.
    QByteArray table = "label: dos\n";
    for (const Partition& partition : partitions)
        table += QStringLiteral("start=%1, size=%2, type=c\n").arg(partition.start).arg(partition.sectors).toLatin1();
    run(QStringLiteral("sfdisk"), {QStringLiteral("-q"), node}, table);
    for (const Partition& partition : partitions) {
        const QString fat = node + QStringLiteral(".fat");
        // mkfs.fat -C creates its output file itself, so a leftover file from an earlier partition
        // or run is removed first.
        QFile::remove(fat);
        // mkfs.fat takes its size in 1 KiB blocks, hence sectors / 2: 69632 sectors become 34816
        // blocks.
        run(QStringLiteral("mkfs.fat"), {"-F", "32", "-n", partition.label, "-C", fat, QString::number(partition.sectors / 2)});
        // Copies the file system in at the partition's first sector. notrunc keeps the rest of the
        // disk and its table, and sparse leaves all-zero blocks unwritten.
        run(QStringLiteral("dd"), {"status=none", "conv=notrunc,sparse", "bs=512", QStringLiteral("seek=%1").arg(partition.start),
                                   "if=" + fat, "of=" + node});
        QFile::remove(fat);
    }
}

// A reader disk with two partitions placed back to back after the first 2048 sectors, then a USB
// disk, an SD slot card and an eMMC with one partition each. A disk must be added before
// DeviceNode can name its node.
void CardMachine::buildCards()
{
    const quint64 cardSectors = 2048 + 2 * FatSectors;
    sys.AddDisk("sdb", ReaderBus, cardSectors,
                {{"removable", "1"}, {"device/vendor", "Generic-"}, {"device/model", "SD/MMC Reader"}});
    sys.AddPartition("sdb", "sdb1", 1, 2048, FatSectors);
    sys.AddPartition("sdb", "sdb2", 2, 2048 + FatSectors, FatSectors);
    writeDisk(str(sys.DeviceNode("sdb")), cardSectors,
              {{2048, FatSectors, "CAMERA"}, {2048 + FatSectors, FatSectors, "VIDEOS"}});

    const quint64 diskSectors = 2048 + FatSectors;
    sys.AddDisk("sdc", UsbDiskBus, diskSectors, {{"device/vendor", "Samsung "}, {"device/model", "Portable SSD T7"}});
    sys.AddPartition("sdc", "sdc1", 1, 2048, FatSectors);
    writeDisk(str(sys.DeviceNode("sdc")), diskSectors, {{2048, FatSectors, "BACKUP"}});

    sys.AddDisk("mmcblk0", SlotBus, diskSectors, {{"device/name", "SD64G"}, {"device/type", "SD"}});
    sys.AddPartition("mmcblk0", "mmcblk0p1", 1, 2048, FatSectors);
    writeDisk(str(sys.DeviceNode("mmcblk0")), diskSectors, {{2048, FatSectors, "DCIM"}});

    sys.AddDisk("mmcblk1", EmmcBus, diskSectors, {{"device/name", "BJTD4R"}, {"device/type", "MMC"}});
    sys.AddPartition("mmcblk1", "mmcblk1p1", 1, 2048, FatSectors);
    writeDisk(str(sys.DeviceNode("mmcblk1")), diskSectors, {{2048, FatSectors, "BOOT"}});
}

// Adds a second reader with one card partition and a long model name; unplugCard removes it again.
// Neither call refreshes any listing, so callers refresh afterwards.
void CardMachine::plugCard()
{
    const quint64 sectors = 2048 + FatSectors;
    sys.AddDisk("sdd", SecondReaderBus, sectors,
                {{"removable", "1"}, {"device/model", "Extreme PRO SDXC UHS-I card reader with a very long model name"}});
    sys.AddPartition("sdd", "sdd1", 1, 2048, FatSectors);
    writeDisk(str(sys.DeviceNode("sdd")), sectors, {{2048, FatSectors, "PHOTOS"}});
}

void CardMachine::unplugCard()
{
    sys.RemoveDisk("sdd");
}

void CardMachine::buildWholeDisks()
{
    // "/" and "/home" are mounted (ext4, nothing to read here); p3 is a FAT32
    // partition nobody mounted, found through the disk's own table.
    const quint64 nvmeSectors = 2048 + 3 * FatSectors;
    sys.AddDisk("nvme0n1", NvmeBus, nvmeSectors, {{"device/model", "Samsung SSD 980"}});
    sys.AddPartition("nvme0n1", "nvme0n1p1", 1, 2048, FatSectors);
    sys.AddPartition("nvme0n1", "nvme0n1p2", 2, 2048 + FatSectors, FatSectors);
    sys.AddPartition("nvme0n1", "nvme0n1p3", 3, 2048 + 2 * FatSectors, FatSectors);
    writeDisk(str(sys.DeviceNode("nvme0n1")), nvmeSectors,
              {{2048, FatSectors, "ROOT"}, {2048 + FatSectors, FatSectors, "HOME"}, {2048 + 2 * FatSectors, FatSectors, "SPARE"}});
    sys.AddMount("nvme0n1p2", "/home", "ext4");
    sys.AddMount("nvme0n1p1", "/", "ext4");

    const quint64 stickSectors = 2048 + FatSectors;
    sys.AddDisk("sdb", ReaderBus, stickSectors, {{"removable", "1"}, {"device/model", "Cruzer Blade"}});
    sys.AddPartition("sdb", "sdb1", 1, 2048, FatSectors);
    writeDisk(str(sys.DeviceNode("sdb")), stickSectors, {{2048, FatSectors, "MYSTICK"}});

    const QString image = work_.filePath(QStringLiteral("camera disk.img"));
    // The image holds its one partition followed by 81920 unpartitioned sectors.
    writeDisk(image, 2048 + FatSectors + 81920, {{2048, FatSectors, "CAMERA"}});
    // Only this build sets images_, so only this machine exports an image list.
    images_ = QStringList{image};
}

void CardMachine::use() const
{
    // An empty image list unsets the variable, so a list exported by another machine does not
    // linger.
    qputenv("VELMORA_SYSTEM_ROOT", QByteArray::fromStdString(sys.Path("")));
    if (images_.isEmpty())
        qunsetenv("VELMORA_DISK_IMAGES");
    else
        qputenv("VELMORA_DISK_IMAGES", images_.join(QLatin1Char(':')).toUtf8());
}

void CardMachine::useNone()
{
    qunsetenv("VELMORA_SYSTEM_ROOT");
    qunsetenv("VELMORA_DISK_IMAGES");
}
