// The NTFS record layer on volumes made by mkntfs and written by ntfs-3g,
// checked against the Sleuth Kit (fls, istat, icat, ifind).
#include "DataRecovery/Exceptions.h"
#include "NTFS/DataTypeHit.h"
#include "NTFS/ExtensionRecord.h"
#include "NTFS/IndexEntry.h"
#include "NTFS/IndexEntrySpans.h"
#include "NTFS/MFTRecordCopy.h"
#include "NTFS/RecordViews.h"
#include "NTFS/UpdateSequence.h"
#include "NTFS/MFT.h"
#include "NTFS/MFTRecord.h"
#include "NTFS/NTFSExplorer.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NTFSRecognize.h"
#include "NTFS/NtfsBytes.h"
#include "NTFS/NtfsImage.h"
#include "support/TempDir.h"
#include "support/Tools.h"
#include "Utils/TextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <set>

using namespace NTFS;
using TestSupport::Quote;

namespace {


// Builds the shell script that fills each test image, with every path written under "$M". It gives
// the tests their fixtures: 600-, 5000- and 3145728-byte random files, an empty file, 40 names for
// one file (l0.txt plus 39 hard links), 500 small files in one folder, a three-level folder chain,
// and gaps.bin and filled.bin from the gap writer. Later tests lean on these counts: more than 540
// listed files, 40 names for l0.txt, and over 255 holes in gaps.bin.
std::string PopulateScript()
{
    // printf '%s' writes the gap writer's text as it stands, with no escapes taken from it. The
    // temporary file name carries $$, the shell's process id, and the file is removed once both
    // gap files are written.
    return std::string("printf '%s' ") + Quote(NtfsImage::GapWriter) + " > \"${TMPDIR:-/tmp}/gapwriter.$$.py\"\n" + R"(
head -c 600 /dev/urandom > "$M/small.txt"
head -c 5000 /dev/urandom > "$M/five.bin"
head -c 3145728 /dev/urandom > "$M/big.bin"
: > "$M/empty.txt"
mkdir -p "$M/links" "$M/dir500" "$M/a/b/c"
echo linked > "$M/links/l0.txt"
for i in $(seq 1 39); do ln "$M/links/l0.txt" "$M/links/l$i.txt"; done
for i in $(seq 1 500); do echo "file $i" > "$M/dir500/f$i.txt"; done
echo deep > "$M/a/b/c/Deep File.txt"
python3 "${TMPDIR:-/tmp}/gapwriter.$$.py" "$M/gaps.bin" 1000 0
python3 "${TMPDIR:-/tmp}/gapwriter.$$.py" "$M/filled.bin" 1000 1
rm -f "${TMPDIR:-/tmp}/gapwriter.$$.py"
)";
}

// One built volume shared by every test: its image path, an explorer opened on it, and the Sleuth
// Kit's listing of relative path to record number, which tests use as the expected answer.
struct Image {
    std::string path;
    std::shared_ptr<NTFSExplorer> explorer;
    std::map<std::string, uint64_t> files;
};

// Builds both images once for the whole suite, because each needs mkntfs, a mount and a populate
// run. The tests only read them, so the order in which tests run does not matter.
class RecordLayer : public ::testing::Test {
protected:
    // When tools are missing, nothing is built and images stays empty. SetUp's REQUIRE_NTFS_TOOLS
    // comes before its size check for that case.
    static void SetUpTestSuite()
    {
        if (!NtfsImage::MissingTools().empty())
            return;
        // The directory lives on the heap so that it outlasts every test in the suite.
        // TearDownTestSuite deletes it.
        dir = new TestSupport::TempDir;
        // Two geometries: "default" takes mkntfs's own choices, while "big" asks for 4096-byte
        // sectors with -s 4096. GeometryComesFromTheBootSector expects that to give 4096-byte
        // records.
        for (const auto& [name, options] : {std::pair<std::string, std::string>{"default", ""},
                                            std::pair<std::string, std::string>{"big", "-s 4096"}}) {
            Image image;
            image.path = *dir / (name + ".img");
            NtfsImage::Make(image.path, 64, options, PopulateScript());
            // The explorer opens the image only after Make has finished writing it, so every test
            // reads the populated volume.
            image.explorer = std::make_shared<NTFSExplorer>(NtfsImage::Volume(image.path));
            image.files = NtfsImage::ListFiles(image.path);
            images[name] = image;
        }
    }
    static void TearDownTestSuite()
    {
        // The images are cleared first, which drops the explorers and their readers before the
        // directory holding their files is deleted.
        images.clear();
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        REQUIRE_NTFS_TOOLS();
        // Two images means both geometries were built. Fewer means SetUpTestSuite returned early
        // or a build failed.
        ASSERT_EQ(images.size(), 2u);
    }

    static TestSupport::TempDir* dir;
    static std::map<std::string, Image> images;
};
TestSupport::TempDir* RecordLayer::dir = nullptr;
std::map<std::string, Image> RecordLayer::images;

// Collects every $FILE_NAME value the file has, including values held in extension records,
// because each piece reads from its own holder record. The name length is the byte at 0x40 of the
// value, and the UTF-16 name starts at 0x42. A set lets equal names from several namespaces count
// once.
std::set<std::string> NamesOf(const MFTRecord& record)
{
    std::set<std::string> names;
    for (const auto& piece : record.GetAttributes(AttrFileName, "")) {
        const uint8_t* v = piece.record->AttributeBytes(piece.header) + piece.header.valueOffset;
        names.insert(Utils::Utf16ToUtf8(ReadUtf16(v, piece.header.valueLength, 0x42, v[0x40])));
    }
    return names;
}

// Gives the text after the last '/', or the whole path when there is none. For example,
// "a/b/c/Deep File.txt" gives "Deep File.txt".
std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies by length rather than up to a zero byte, so random data full of zero bytes compares whole
// against icat.
std::string AsString(const std::shared_ptr<Utils::Buffer<uint8_t>>& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer->data), buffer->length);
}

}

TEST_F(RecordLayer, GeometryComesFromTheBootSector)
{
    // Each value is read from the volume's boot sector. Both images keep 4096-byte index blocks,
    // but only "big" has 4096-byte sectors and records.
    auto& normal = *images["default"].explorer->GetReader();
    EXPECT_TRUE(normal.geometryValid);
    EXPECT_EQ(normal.clusterSize, 4096u);
    EXPECT_EQ(normal.recordSize, 1024u);
    EXPECT_EQ(normal.indexBlockSize, 4096u);
    auto& big = *images["big"].explorer->GetReader();
    EXPECT_EQ(big.sectorSize, 4096u);
    EXPECT_EQ(big.recordSize, 4096u);
    EXPECT_EQ(big.indexBlockSize, 4096u);
}

TEST_F(RecordLayer, EveryListedFileParsesUnderItsName)
{
    for (auto& [name, image] : images) {
        SCOPED_TRACE(name);
        auto mft = image.explorer->GetMFT();
        // 500 files in dir500 and 40 link names already exceed 540, so a smaller count means the
        // populate script failed.
        ASSERT_GT(image.files.size(), 540u);
        for (const auto& [path, inode] : image.files) {
            // A path with ':' names something other than a base record's name. $OrphanFiles is the
            // Sleuth Kit's virtual folder, with no record of its own.
            if (path.find(':') != std::string::npos || path.rfind("$OrphanFiles", 0) == 0)
                continue;
            auto record = mft->GetRecord(inode);
            ASSERT_TRUE(record) << path;
            EXPECT_EQ(record->RecordNumber(), inode);
            // A set lookup, so extra names on the record (other links, short names) do not fail
            // the check.
            EXPECT_TRUE(NamesOf(*record).count(BaseName(path))) << path;
        }
    }
}

TEST_F(RecordLayer, ReadDataMatchesIcat)
{
    for (auto& [name, image] : images) {
        SCOPED_TRACE(name);
        auto mft = image.explorer->GetMFT();
        // l17.txt is a hard link and reads through l0.txt's record. $Boot and $MFT check that
        // metadata files read the same way as user files.
        for (const std::string path : {"small.txt", "five.bin", "big.bin", "empty.txt", "gaps.bin", "filled.bin",
                                       "links/l17.txt", "$Boot", "$MFT"}) {
            SCOPED_TRACE(path);
            const uint64_t inode = image.files.at(path);
            auto record = mft->GetRecord(inode);
            ASSERT_TRUE(record);
            // ReadData reads the unnamed stream whole, holes included, so gaps.bin must match
            // icat's zero-filled output byte for byte.
            EXPECT_EQ(AsString(record->ReadData("", true)), NtfsImage::Icat(image.path, inode));
        }
    }
}

TEST_F(RecordLayer, SparseFileKeepsItsPiecesInVcnOrder)
{
    auto& image = images["default"];
    auto record = image.explorer->GetMFT()->GetRecord(image.files.at("gaps.bin"));
    ASSERT_TRUE(record);
    auto pieces = record->GetAttributes(AttrData, "");
    ASSERT_GE(pieces.size(), 2u) << "ntfs-3g spreads a run list of this length over extension records";
    std::set<const MFTRecord*> holders;
    for (size_t i = 0; i < pieces.size(); ++i) {
        holders.insert(pieces[i].record);
        if (i) {
            // Each piece must begin at the VCN right after the previous piece ends. For example, a
            // piece ending at VCN 99 must be followed by one starting at 100, with no gap and no
            // overlap.
            EXPECT_EQ(pieces[i].header.startVcn, pieces[i - 1].header.lastVcn + 1);
        }
    }
    // As many holder records as pieces means every piece sits in a different record.
    EXPECT_EQ(holders.size(), pieces.size());
    const auto runs = record->JoinRuns(pieces);
    size_t holes = 0;
    for (const auto& run : runs)
        holes += run.sparse;
    // Each gap the gap writer leaves must come through JoinRuns as its own sparse run.
    EXPECT_GT(holes, 255u);
}

TEST_F(RecordLayer, HardLinkNamesComeFromExtensionRecords)
{
    auto& image = images["default"];
    auto record = image.explorer->GetMFT()->GetRecord(image.files.at("links/l0.txt"));
    ASSERT_TRUE(record);
    auto pieces = record->GetAttributes(AttrFileName, "");
    // 40 $FILE_NAME pieces, one per name the populate script gave the file.
    EXPECT_EQ(pieces.size(), 40u);
    size_t elsewhere = 0;
    for (const auto& piece : pieces)
        elsewhere += piece.record != record.get();
    EXPECT_GT(elsewhere, 0u);
    EXPECT_EQ(NamesOf(*record).size(), 40u);
}

// The records a file's attribute list names are pieces of it. A base record
// naming a base, its $STANDARD_INFORMATION's type hit too, is a file of its
// own only where no record of the $MFT can be that base.
TEST_F(RecordLayer, ExtensionRecordsAreJudgedByTheBaseTheyName)
{
    auto& image = images["default"];
    auto mft = image.explorer->GetMFT();
    auto reader = image.explorer->GetReader().get();
    // Takes a fresh copy of a record, damages it, and parses the copy with its place in the $MFT
    // set to the record it came from.
    const auto copy = [&](uint64_t inode, const std::function<void(uint8_t*)>& damage) {
        auto raw = mft->ReadRecord(inode);
        damage(raw->data);
        auto record = std::make_shared<MFTRecord>(raw->data, mft.get(), reader, true, raw->length);
        record->SetPlaceInMft(inode);
        return record;
    };
    for (const std::string path : {"links/l0.txt", "gaps.bin"}) {
        SCOPED_TRACE(path);
        const uint64_t base = image.files.at(path);
        std::set<uint64_t> extensions;
        // Every record the attribute list names, apart from the base itself, is one of the file's
        // extension records.
        for (const auto& entry : mft->GetRecord(base)->ReadAttributeList())
            if (entry.recordNumber != base)
                extensions.insert(entry.recordNumber);
        ASSERT_FALSE(extensions.empty()) << "ntfs-3g moves its attributes to extension records";
        for (uint64_t extension : extensions)
            EXPECT_TRUE(IsExtensionRecord(*mft->GetRecord(extension))) << extension;
        EXPECT_FALSE(IsExtensionRecord(*mft->GetRecord(base)));
    }

    const uint64_t inode = image.files.at("five.bin");
    // Records below 16 are skipped. The loop stops at the first record that exists and is not in
    // use.
    uint64_t free = 16;
    while (free < mft->RecordCount() && !(mft->GetRecord(free) && !mft->GetRecord(free)->InUse()))
        ++free;
    ASSERT_LT(free, mft->RecordCount()) << "a free record of the $MFT";
    // The first extension record of l0.txt, an existing record that is not itself a base. Falling
    // back to the base only covers a list with no other record, which the assertion above already
    // rules out.
    const uint64_t linkPiece = [&] {
        const uint64_t links = image.files.at("links/l0.txt");
        for (const auto& entry : mft->GetRecord(links)->ReadAttributeList())
            if (entry.recordNumber != links)
                return entry.recordNumber;
        return links;
    }();
    struct Row {
        const char* name;
        uint64_t base;
        bool typeHit;
        bool isExtension;
    };
    // Every row stamps another base number into five.bin's record. Only a live base together with
    // a hit $STANDARD_INFORMATION type makes an extension record. With the type intact, even a
    // base past the $MFT leaves the record a file of its own.
    for (const Row& row : std::initializer_list<Row>{
             {"a base past the $MFT, $STANDARD_INFORMATION intact", mft->RecordCount() + 10, false, false},
             {"a base past the $MFT", 0x08040000, true, false},
             {"a free base", free, true, false},
             {"an extension record as base", linkPiece, true, false},
             {"a live base record", 5, true, true},
         }) {
        SCOPED_TRACE(row.name);
        auto record = copy(inode, [&](uint8_t* bytes) {
            // Writes the 48-bit base record number little-endian into bytes 0x20 to 0x25 and
            // leaves the sequence number at 0x26 untouched. For example, 5 becomes 05 00 00 00 00
            // 00.
            for (int i = 0; i < 6; ++i)
                bytes[0x20 + i] = static_cast<uint8_t>(row.base >> 8 * i);
            // The first attribute's offset is the 16-bit value at 0x14 of the record header.
            const uint16_t first = U16(bytes, 0x40, 0x14);
            ASSERT_EQ(U32(bytes, 1024, first), AttrStandardInformation);
            // Sets the third byte of the type field. $STANDARD_INFORMATION's 0x10, stored as 10 00
            // 00 00, becomes 0x00400010.
            if (row.typeHit)
                bytes[first + 2] = 0x40;
        });
        // BaseRecord reports the number as written, whether or not that record exists.
        EXPECT_EQ(record->BaseRecord(), row.base);
        EXPECT_EQ(IsExtensionRecord(*record), row.isExtension);
    }
}

TEST_F(RecordLayer, DirectoryEntriesMatchFls)
{
    for (auto& [name, image] : images) {
        SCOPED_TRACE(name);
        auto mft = image.explorer->GetMFT();
        for (const std::string folder : {"dir500", "links", "a/b/c"}) {
            SCOPED_TRACE(folder);
            std::set<std::string> expected;
            for (const auto& [path, inode] : image.files)
                if (path.rfind(folder + "/", 0) == 0 && path.find('/', folder.size() + 1) == std::string::npos)
                    expected.insert(path.substr(folder.size() + 1));
            std::set<std::string> found;
            for (const auto& entry : mft->GetRecord(image.files.at(folder))->GetIndexEntries()) {
                // Namespace 2 marks a DOS short name. The Sleuth Kit listing holds only long
                // names.
                if (entry->nameSpace == 2)
                    continue;
                // Each index entry names the folder it sits in as its parent.
                EXPECT_EQ(entry->parentRecord, image.files.at(folder));
                found.insert(Utils::Utf16ToUtf8(entry->name));
            }
            EXPECT_EQ(found, expected);
        }
    }
}

TEST_F(RecordLayer, FindPathResolvesLikeIfind)
{
    auto& image = images["default"];
    auto mft = image.explorer->GetMFT();
    const std::string ifind = TestSupport::RunOrFail("ifind -n /dir500/f123.txt " + Quote(image.path));
    const uint64_t expected = std::stoull(ifind);
    // Backslashes, forward slashes, a drive prefix, other letter case and doubled separators must
    // all resolve to the same record. The search starts from record 5, the root.
    for (const std::string path : {"\\dir500\\f123.txt", "/dir500/f123.txt", "C:\\dir500\\f123.txt",
                                   "d:/DIR500/F123.TXT", "\\\\dir500\\\\f123.txt"}) {
        SCOPED_TRACE(path);
        auto record = mft->FindPath(path, 5);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->RecordNumber(), expected);
    }
    EXPECT_EQ(mft->FindPath("\\", 5)->RecordNumber(), 5u);
    EXPECT_EQ(mft->FindPath("\\a\\b\\c\\Deep File.txt", 5)->RecordNumber(), image.files.at("a/b/c/Deep File.txt"));
    // A path must be absolute and must end at a name. A path with no name, with a trailing
    // separator, with a missing entry, or running through a file is refused with an exception.
    for (const std::string bad : {"dir500", "C:dir500", "", "\\dir500\\", "\\nothing", "\\dir500\\f123.txt\\x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(mft->FindPath(bad, 5), Exceptions::NTFSException);
    }
    // Lists folder "\a\b" and expects one entry, c.
    auto listed = mft->ListDirectory("\\a\\b", true, false);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, u"c");
}

TEST_F(RecordLayer, RecordsPastTheMftAreEmptyAndRawReadsRefuseThem)
{
    auto mft = images["default"].explorer->GetMFT();
    // Clusters the $MFT's runs cover times 4096 over 1024 is the number of records they hold,
    // which is also the first number past them. For example, 64 clusters hold 256 records, so past
    // is 256.
    const uint64_t past = RunClusters(mft->runs) * 4096 / 1024;
    EXPECT_FALSE(mft->GetRecord(past));
    EXPECT_EQ(mft->GetRecordOffset(past), 0u);
    EXPECT_THROW(mft->ReadRecord(past), Exceptions::NTFSException);
    // Record 0 begins at the $MFT's first cluster, taken from the boot sector.
    EXPECT_EQ(mft->GetRecordOffset(0), images["default"].explorer->GetReader()->mftCluster * 4096);
}

namespace {
// Uses the same direct-child rule as DirectoryEntriesMatchFls.
std::set<std::string> ExpectedChildren(const Image& image, const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& [path, inode] : image.files)
        if (path.rfind(folder + "/", 0) == 0 && path.find('/', folder.size() + 1) == std::string::npos)
            names.insert(path.substr(folder.size() + 1));
    return names;
}

// Copies the low width bytes of value, little-endian on the hosts these tests run on. A write that
// would pass the end is skipped rather than growing the buffer, so the damage tables cannot read
// or write outside their copies.
void Put(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int width)
{
    if (at + width <= bytes.size())
        std::memcpy(bytes.data() + at, &value, width);
}
}

TEST_F(RecordLayer, RecordViewIndexReaderGivesRootAndBlockEntries)
{
    for (auto& [name, image] : images) {
        SCOPED_TRACE(name);
        auto mft = image.explorer->GetMFT();
        for (const std::string folder : {"dir500", "a/b/c"}) {
            SCOPED_TRACE(folder);
            auto raw = mft->ReadRecord(image.files.at(folder));
            // The update sequence is applied before the view parses the record. Without it, each
            // sector's last two bytes still hold the sequence number and not the record's own
            // bytes.
            ApplyUpdateSequence(raw->data, raw->length);
            auto view = FileRecordView::Parse(raw->data, raw->length);
            // The entries come both from $INDEX_ROOT and from the $INDEX_ALLOCATION blocks.
            // dir500's 500 names need the blocks, while a/b/c fits in the root alone.
            auto spans = ReadIndexEntries(view, mft, image.explorer->GetReader());
            std::set<std::string> found;
            for (const auto& span : spans.entries) {
                IndexEntry entry(span.data, span.length, "$I30");
                if (entry.nameSpace != 2)
                    found.insert(Utils::Utf16ToUtf8(entry.name));
            }
            EXPECT_EQ(found, ExpectedChildren(image, folder));
        }
    }
}

TEST_F(RecordLayer, ValidatingCopyWalksTheIndexInKeyOrder)
{
    auto& image = images["default"];
    auto mft = image.explorer->GetMFT();
    auto raw = mft->ReadRecord(image.files.at("dir500"));
    MFTRecordCopy copy(raw->data, image.explorer->GetReader(), mft.get());
    std::vector<std::u16string> names;
    for (const auto& entry : copy.GetIndexEntriesInOrder())
        if (entry->nameSpace != 2)
            names.push_back(entry->name);
    EXPECT_EQ(names.size(), 500u);
    // Upper-cases only ASCII letters, enough for names like f123.txt. That approximates NTFS's
    // case-folded key order for these names.
    auto upper = [](std::u16string text) {
        for (auto& c : text)
            if (c >= u'a' && c <= u'z')
                c -= 32;
        return text;
    };
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [&](const auto& a, const auto& b) { return upper(a) < upper(b); }));
    // Walking the index in key order must still yield the same number of entries as the unordered
    // walk.
    EXPECT_EQ(copy.GetIndexEntries().size(), mft->GetRecord(image.files.at("dir500"))->GetIndexEntries().size());
    EXPECT_EQ(copy.GetFileName(), u"dir500");
    auto attribute = copy.FindAttribute(AttrIndexRoot, "$I30", 0);
    ASSERT_TRUE(attribute);
    // The bytes found under the name $I30 must be the record's own bytes at $INDEX_ROOT's offset.
    EXPECT_EQ(std::memcmp(attribute->data, copy.Record().Header() + copy.Record().FindAttribute(AttrIndexRoot, "", 0)->offset,
                          attribute->length), 0);
    EXPECT_FALSE(copy.FindAttribute(AttrIndexRoot, "", 0)) << "an empty name matches unnamed attributes only";

    // A $DATA whose real size the runs do not cover is reported, not thrown.
    auto fileRaw = mft->ReadRecord(image.files.at("five.bin"));
    MFTRecordCopy file(fileRaw->data, image.explorer->GetReader(), mft.get());
    AttributeHeader data = *file.Record().FindAttribute(AttrData, "", 0);
    ASSERT_TRUE(data.nonResident);
    // 1 MiB is asked of runs that cover only the clusters five.bin's 5000 bytes need.
    data.realSize = 1 << 20;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(file.ReadAttributeData(data, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[!] Invalid read file size\n");

    EXPECT_THROW(MFTRecordCopy(nullptr, image.explorer->GetReader()), Exceptions::NTFSException);
    std::vector<uint8_t> badArray(fileRaw->data, fileRaw->data + fileRaw->length);
    // Moves the update-sequence offset 4 bytes before the end of a 1024-byte record, which leaves
    // no room for the array. The copy is refused.
    Put(badArray, 4, 1020, 2);
    EXPECT_THROW(MFTRecordCopy(badArray.data(), image.explorer->GetReader()), Exceptions::NTFSException);
}

TEST_F(RecordLayer, RecordViewsReadNamesAndRefuseWrongForms)
{
    auto& image = images["default"];
    auto mft = image.explorer->GetMFT();
    auto raw = mft->ReadRecord(image.files.at("five.bin"));
    ApplyUpdateSequence(raw->data, raw->length);
    auto view = FileRecordView::Parse(raw->data, raw->length);
    EXPECT_EQ(view.RecordNumber(), image.files.at("five.bin"));
    auto names = view.AttributesOfType(AttrFileName);
    ASSERT_FALSE(names.empty());
    // SelectFileName is given five.bin's $FILE_NAME values and 1, and must yield the long name.
    EXPECT_EQ(AttributeView::FromSpan(SelectFileName(names, 1)).FileName(), u"five.bin");
    auto data = AttributeView::FromSpan(view.AttributesOfType(AttrData).front());
    // $DATA is non-resident, so every accessor for another form refuses. The variant accessor
    // throws the standard library's bad_variant_access.
    EXPECT_THROW(data.ResidentContent(), Exceptions::NTFSException);
    EXPECT_THROW(data.FileName(), Exceptions::NTFSException);
    EXPECT_THROW(data.DataContent(), std::bad_variant_access);
    // five.bin's 5000 bytes sit in one contiguous run.
    EXPECT_EQ(DecodeRunList(data.NonResidentContent().data(), data.NonResidentContent().size()).size(), 1u);
    EXPECT_THROW(SelectFileName({}, 1), Exceptions::NTFSException);
    auto reader = image.explorer->GetReader();
    // Runs covering a single cluster cannot fill the 8192 bytes asked.
    EXPECT_THROW(ReadRunsData({{100, 1, false}}, 8192, 100, reader), Exceptions::NTFSException)
        << "Invalid allocated length.";
    auto block = ReadRunsData({{0, 1, true}, {0, 1, false}}, 8192, 8000, reader);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block->data), 4096), std::string(4096, '\0')) << "a hole";
    // The non-sparse run's LCN 0 reads the volume's first cluster, whose first 512 bytes are the
    // boot sector.
    EXPECT_EQ(std::memcmp(block->data + 4096, reader->bootSector, 512), 0) << "cluster 0 is data, not a hole";
    EXPECT_TRUE(IsValidRecordStart(raw->data, raw->length));
}

// Damaged copies of real structures end in a clean exception or an ended walk:
// the walk keeps the attributes before a damaged header, and the file's data
// is refused or is the data icat reads on the sound volume. Under
// AddressSanitizer nothing is read outside its buffer.
TEST_F(RecordLayer, DamagedCopiesOfARealRecordAreRefusedOrCut)
{
    auto& image = images["default"];
    auto mft = image.explorer->GetMFT();
    auto reader = image.explorer->GetReader();
    const uint64_t inode = image.files.at("gaps.bin");
    const std::string icat = NtfsImage::Icat(image.path, inode);
    ASSERT_FALSE(icat.empty());
    auto raw = mft->ReadRecord(inode);
    // The pristine bytes, which each damage below copies before changing.
    const std::vector<uint8_t> original(raw->data, raw->data + raw->length);
    MFTRecord sound(const_cast<uint8_t*>(original.data()), mft.get(), reader.get(), true);
    const auto& attributes = sound.Attributes();
    // Returns the first attribute of the given type with its index. When there is none, it returns
    // an empty header with type 0 and the attribute count as the index, which the assertions below
    // reject.
    auto find = [&](uint32_t type) {
        for (size_t i = 0; i < attributes.size(); ++i)
            if (attributes[i].type == type)
                return std::pair{attributes[i], i};
        return std::pair{AttributeHeader{}, attributes.size()};
    };
    const AttributeHeader first = attributes.front();
    const auto [list, listIndex] = find(AttrAttributeList);
    const auto [data, dataIndex] = find(AttrData);
    ASSERT_TRUE(list.type) << "ntfs-3g spreads gaps.bin's run list over extension records";
    ASSERT_TRUE(data.type && data.nonResident);
    // all is the sound walk's attribute count. Damages that leave every header readable expect it
    // back.
    const size_t all = attributes.size();

    struct Damage {
        const char* what;
        size_t at;
        uint64_t value;
        int width;
        bool refused; // the record itself is refused
        size_t kept;  // the attributes the walk keeps: those before a damaged header
    };
    // kept is how far the walk gets. Damage in the first header keeps 0, damage in the attribute
    // list's length keeps listIndex, and a bad run-list offset keeps dataIndex. A run header of
    // 0x9F or an allocated size past 4 GiB leaves every header readable, so all are kept and only
    // reading the data can fail.
    std::vector<Damage> damages = {
        {"update-sequence offset 0xFFFF", 4, 0xFFFF, 2, true, 0},
        // Every sector still ends in the sequence number: the count is the hit one.
        {"update-sequence count 0xFFFF", 6, 0xFFFF, 2, false, all},
        {"first attribute past the record", 0x14, 0x4000, 2, true, 0},
        {"attribute length 0", first.offset + 4u, 0, 4, false, 0},
        {"attribute length 1", first.offset + 4u, 1, 4, false, 0},
        {"attribute length past the end", first.offset + 4u, 0x10000, 4, false, 0},
        {"resident value past the record", first.offset + 0x10u, 0x100000, 4, false, 0},
        {"name of 255 units", first.offset + 9u, 255, 1, false, 0},
        {"attribute-list length past the end", list.offset + 4u, 0x10000, 4, false, listIndex},
        {"run header 0x9F", data.offset + data.runsOffset, 0x9F, 1, false, all},
        {"allocated size past 4 GiB", data.offset + 0x28u, 0x100000000ull + 4096, 8, false, all},
        {"run list offset past the attribute", data.offset + 0x20u, 0xFFF0, 2, false, dataIndex},
    };
    // A list held in clusters of its own has no entry in the record to damage.
    if (!list.nonResident)
        damages.push_back({"attribute-list entry name of 255 units", list.offset + list.valueOffset + 6u, 255, 1, false, all});
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        auto copy = original;
        Put(copy, d.at, d.value, d.width);
        std::unique_ptr<MFTRecord> record;
        try {
            record = std::make_unique<MFTRecord>(copy.data(), mft.get(), reader.get(), true);
        } catch (const Exceptions::NTFSException&) {
        }
        // Refusal must match the table exactly: a record that should stand may not throw, and one
        // that should be refused may not parse.
        EXPECT_EQ(!record, d.refused);
        if (!record)
            continue;
        // A kept attribute must match the sound record's attribute at the same index, in both type
        // and offset.
        ASSERT_EQ(record->Attributes().size(), d.kept);
        for (size_t i = 0; i < d.kept; ++i) {
            EXPECT_EQ(record->Attributes()[i].type, attributes[i].type) << i;
            EXPECT_EQ(record->Attributes()[i].offset, attributes[i].offset) << i;
        }
        // Refused, or the file's own bytes: never a guess under its name.
        try {
            // A throw is allowed here. A returned value must equal icat's bytes from the undamaged
            // volume.
            EXPECT_EQ(AsString(record->ReadData("", true)), icat);
        } catch (const Exceptions::NTFSException&) {
        }
        // Without a crash or an out-of-bounds read: a name, none, or a clean refusal.
        try {
            const std::u16string name = record->GetFileName();
            EXPECT_TRUE(name.empty() || name == u"gaps.bin");
        } catch (const Exceptions::NTFSException&) {
        }
        try {
            // gaps.bin is a file, so any entries would come from misread bytes.
            EXPECT_TRUE(record->GetIndexEntries().empty()) << "a file has no index";
        } catch (const Exceptions::NTFSException&) {
        }
    }
}

// A file's $DATA whose type field was hit stands in for its missing data only
// where the record vouches for nothing else: one bit off, unnamed (an index's
// types too: an index is always named), alone, and no marked reparse point's type.
TEST_F(RecordLayer, DataUnderAHitTypeStandsInOnlyWhereNothingElseClaimsIt)
{
    auto& image = images["default"];
    auto mft = image.explorer->GetMFT();
    auto reader = image.explorer->GetReader();
    auto raw = mft->ReadRecord(image.files.at("five.bin"));
    const std::vector<uint8_t> original(raw->data, raw->data + raw->length);
    MFTRecord sound(const_cast<uint8_t*>(original.data()), mft.get(), reader.get(), true);
    const AttributeHeader* data = sound.FindAttribute(AttrData, "", 0);
    const AttributeHeader* si = sound.FindAttribute(AttrStandardInformation, "", 0);
    ASSERT_TRUE(data && data->nonResident && si && !si->nonResident);
    EXPECT_FALSE(DataUnderHitType(sound)) << "its own $DATA stands";
    // The file-attribute flags sit at 0x20 of the $STANDARD_INFORMATION value. Bit 0x04 of their
    // second byte is 0x400, the reparse-point flag.
    const size_t siFlags = si->offset + si->valueOffset + 0x20u;
    ASSERT_EQ(sound.ViewOf(*si).ResidentValue()[0x20 + 1] & 0x04, 0) << "no reparse point";

    struct Damage {
        const char* what;
        uint32_t type;
        std::vector<std::pair<size_t, uint64_t>> more; // further bytes put
        bool standsIn;
    };
    // $DATA is 0x80. 0xC0, 0x00, 0x81, 0xA0 and 0x90 each differ from it by one bit, while 0x40
    // differs by two (0x80 and 0x40), so 0x40 never stands in.
    const std::vector<Damage> damages = {
        {"$REPARSE_POINT's type", 0xC0, {}, true},
        {"zeroed", 0x00, {}, true},
        {"an undefined type", 0x81, {}, true},
        {"$REPARSE_POINT's, the file marked a reparse point", 0xC0, {{siFlags + 1, 0x04}}, false},
        {"$REPARSE_POINT's, the record a folder's", 0xC0, {{0x16, 0x03}}, false},
        {"$INDEX_ALLOCATION's", 0xA0, {}, true},
        {"$INDEX_ROOT's", 0x90, {}, true},
        {"two bits off", 0x40, {}, false},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        auto copy = original;
        // Only the type's low byte is written. The other three type bytes are already zero for
        // $DATA.
        Put(copy, data->offset, d.type, 1);
        for (const auto& [at, value] : d.more)
            Put(copy, at, value, 1);
        MFTRecord record(copy.data(), mft.get(), reader.get(), true);
        const auto standIn = DataUnderHitType(record);
        EXPECT_EQ(standIn.has_value(), d.standsIn);
        if (standIn && d.standsIn) {
            EXPECT_EQ(standIn->header.offset, data->offset);
            EXPECT_EQ(standIn->header.realSize, 5000u);
        }
    }
}

TEST_F(RecordLayer, DamagedIndexBlocksAreSkipped)
{
    auto& image = images["default"];
    auto mft = image.explorer->GetMFT();
    auto folder = mft->GetRecord(image.files.at("dir500"));
    // Reads dir500's $I30 allocation whole. At least 8192 bytes means at least two 4096-byte
    // blocks, so damage to the first leaves others to count.
    auto allocation = folder->ReadAttributeValue(folder->GetAttributes(AttrIndexAllocation, "$I30"), true);
    ASSERT_GE(allocation->length, 8192u);
    const std::vector<uint8_t> blocks(allocation->data, allocation->data + allocation->length);
    auto count = [](std::vector<uint8_t> bytes) {
        size_t entries = 0;
        // Totals the entries of every block the parser keeps.
        for (const auto& block : ParseIndexBlockList(bytes.data(), bytes.size(), 4096, true))
            entries += block.entries.size();
        return entries;
    };
    const size_t all = count(blocks);
    ASSERT_GT(all, 100u);
    // An INDX block's node header starts at 0x18 and begins with the first entry's offset relative
    // to itself. For example, a stored 0x40 puts the first entry at 0x58.
    const uint32_t firstEntry = 0x18 + static_cast<uint32_t>(blocks[0x18] | blocks[0x19] << 8);
    struct Damage {
        const char* what;
        size_t at;
        uint64_t value;
        int width;
        bool wholeBlock;
    };
    // Offset 0x20 is the node's allocated size. In the first entry, +8 is its length and +0x50 is
    // its key name's length, the $FILE_NAME key starting at entry offset 0x10 and holding the
    // length at 0x40.
    for (const Damage& d : {Damage{"INDX allocated size 0", 0x20, 0, 4, true},
                            Damage{"update-sequence offset 0xFFFF", 4, 0xFFFF, 2, true},
                            Damage{"magic", 0, 0, 4, true},
                            Damage{"first entry's name of 255 units", firstEntry + 0x50, 255, 1, false},
                            Damage{"first entry's length 0", firstEntry + 8, 0, 2, false}}) {
        SCOPED_TRACE(d.what);
        auto copy = blocks;
        Put(copy, d.at, d.value, d.width);
        const size_t left = count(copy);
        EXPECT_LT(left, all);
        if (!d.wholeBlock) {
            // Damage inside an entry costs exactly the first block's own entries: the whole block
            // goes and every other block stays.
            EXPECT_EQ(left, all - count(std::vector<uint8_t>(blocks.begin(), blocks.begin() + 4096)));
        }
    }
    // A count hit where every sector still ends in the sequence number costs nothing.
    auto copy = blocks;
    // The update-sequence count is the only field hit, and each sector still ends in the sequence
    // number, so no block is lost.
    Put(copy, 6, 0xFFFF, 2);
    EXPECT_EQ(count(copy), all);
}

namespace {
// (VCN, LCN or -1 for a hole, clusters) of every $DATA piece ntfsinfo dumps.
std::vector<std::tuple<uint64_t, int64_t, uint64_t>> NtfsinfoRuns(const std::string& image, uint64_t inode)
{
    // Parses one file's runs out of ntfsinfo's verbose dump.
    std::string output;
    TestSupport::RunCommand("ntfsinfo -i " + std::to_string(inode) + " -v " + Quote(image) + " 2>/dev/null", &output);
    std::vector<std::tuple<uint64_t, int64_t, uint64_t>> runs;
    std::istringstream lines(output);
    bool inData = false;
    // A run row starts with three tabs and gives the VCN, then an LCN in hex, <HOLE> or
    // <RL_NOT_MAPPED>, then a length.
    const std::regex run(R"(^\t\t\t0x([0-9a-f]+)\t+(0x[0-9a-f]+|<HOLE>|<RL_NOT_MAPPED>)\t+0x([0-9a-f]+))");
    for (std::string line; std::getline(lines, line);) {
        // Each "Dumping attribute" line starts a new attribute, so rows count only while inside a
        // $DATA dump. Rows of every $DATA piece are joined in dump order.
        if (line.rfind("Dumping attribute ", 0) == 0)
            inData = line.find("$DATA") != std::string::npos;
        std::smatch m;
        // <RL_NOT_MAPPED> rows are skipped, so each run of a piece is taken once.
        if (!inData || !std::regex_search(line, m, run) || m[2] == "<RL_NOT_MAPPED>")
            continue;
        runs.emplace_back(std::stoull(m[1], nullptr, 16), m[2] == "<HOLE>" ? -1 : std::stoll(m[2], nullptr, 16),
                          std::stoull(m[3], nullptr, 16));
    }
    return runs;
}
}

TEST_F(RecordLayer, RunsOfEveryPieceMatchNtfsinfo)
{
    auto& image = images["default"];
    auto mft = image.explorer->GetMFT();
    for (const std::string path : {"gaps.bin", "filled.bin", "big.bin", "three.bin"}) {
        // A name missing from the image's listing is skipped rather than failed.
        if (!image.files.count(path))
            continue;
        SCOPED_TRACE(path);
        auto record = mft->GetRecord(image.files.at(path));
        ASSERT_TRUE(record);
        std::vector<std::tuple<uint64_t, int64_t, uint64_t>> ours;
        uint64_t vcn = 0;
        for (const auto& run : record->JoinRuns(record->GetAttributes(AttrData, ""))) {
            // The VCN is the running sum of run lengths, holes included. For example, runs (hole,
            // 1 cluster) then (LCN 500, 1 cluster) give (0, -1, 1) and (1, 500, 1).
            ours.emplace_back(vcn, run.sparse ? -1 : run.lcn, run.length);
            vcn += run.length;
        }
        const auto expected = NtfsinfoRuns(image.path, image.files.at(path));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(ours, expected);
    }
}

TEST_F(RecordLayer, RecogniserTakesAVolumeOnceByItsBootSectorOrItsBackup)
{
    for (auto& [name, image] : images) {
        SCOPED_TRACE(name);
        // One recogniser per image: mkntfs seeds its serial from the clock, so two
        // images made within the same second may share one.
        NTFSRecognize recognise;
        std::ifstream file(image.path, std::ios::binary);
        std::vector<uint8_t> first(512), backup(512);
        file.read(reinterpret_cast<char*>(first.data()), 512);
        // The backup follows the sectors the boot sector counts.
        const auto& reader = *image.explorer->GetReader();
        uint64_t sectors = 0;
        // The 64-bit sector count at 0x28 of the boot sector. For example, 131071 sectors of 512
        // bytes put the backup at byte 67107328.
        std::memcpy(&sectors, reader.bootSector + 0x28, 8);
        file.seekg(static_cast<std::streamoff>(sectors * reader.sectorSize));
        file.read(reinterpret_cast<char*>(backup.data()), 512);
        // The backup must repeat the boot sector byte for byte, so the same bytes are offered
        // twice below.
        EXPECT_EQ(first, backup);
        EXPECT_TRUE(recognise.CheckBootSector(first.data()));
        // The first call takes the volume. The same bytes offered again from the backup are
        // refused, so one volume is recognised once.
        EXPECT_FALSE(recognise.CheckBootSector(backup.data()));
    }
}
