/*
 * Builds serialized files in memory, damages or varies them, and checks what SerializedFile
 * accepts, logs and reads back. A SerializedFileSpec describes a good file and its Write() turns
 * it into bytes; a test may alter the spec before that call or patch the bytes after it, then
 * hands them to the fixture's Open and reads objects through ReadProbe. SerializedFileProbe is the
 * object class stored in these files, and it records what the transfer showed it. Hand-written
 * layouts check the writer against bytes it did not produce. The fixture holds the log, the memory
 * blocks and the objects read, so they outlive the file under test, and TearDown deletes the
 * objects.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"

// An object whose stream form is two SInt32; it records what the read saw.
class SerializedFileProbe : public Object
{
    ORVEX_DECLARE_OBJECT(SerializedFileProbe, Object, 218)
public:
    SerializedFileProbe(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    // One template serves every transfer kind, so the order of the calls here is the stream order:
    // the base class first, then first, then second. The eight bytes of ProbeBytes fit only
    // because the base adds none to the stream.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        // Only a real read updates the records, so a test can tell "object produced" from "object
        // read" by looking at reads.
        if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
        {
            ++reads;
            flagsSeen = transfer.GetFlags();
            // Selects the main image just long enough to note which pointer the file supplied,
            // then clears the selection before the fields are transferred.
            transfer.SelectResourceImage(kResourceImageMain);
            imageSeen = transfer.GetSelectedResourceImage();
            transfer.ClearResourceImageSelection();
        }
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }

    // No test file stores -1 in a probe, so finding it after a load means the fields were never
    // read. The big-endian tests rely on this.
    SInt32 first = -1;
    SInt32 second = -1;
    int reads = 0;
    int flagsSeen = 0;
    ResourceImage* imageSeen = nullptr;
};

ORVEX_IMPLEMENT_OBJECT(SerializedFileProbe)

namespace
{
// The constant exists for its initializer, which adds the probe's registration function to the
// test environment during static initialization, before any test runs.
const bool s_SerializedFileProbeRegistered = AddObjectModelTestClass(&SerializedFileProbe::RegisterClass);

constexpr int kProbeClassID = SerializedFileProbe::kClassID;
// No class is registered under this ID, so it stands for objects that the table can list but the
// reader can't produce.
constexpr int kUnregisteredClassID = 199;
constexpr size_t kSerializedMemoryBlockSize = 102400;

// The reader names a file opened from memory 'none', which is why these expected texts can be
// constants. In the log, the file's own reason follows this text on the next line.
const std::string kCorrupted = "Failed to read file 'none' because it is corrupted.";
const std::string kTypeTrees =
    "Serialized file contains typetree's but the target can't use them. Will ignore typetrees.";
const std::string kBigEndianUnread =
    "Can not read objects of 'none': big-endian serialized files are not supported.";

std::string BuildTargetMessage(int platform)
{
    return "The file can not be loaded because it was created for another build target that is not compatible with "
           "this platform.\nPlease make sure to build asset bundles using the build target platform that it is "
           "used by.\nFile's Build target is: " +
           std::to_string(platform) + "\n";
}

// The expected version here must equal the default engineVersion of the write options, otherwise
// the good file itself would be refused. An empty argument gives the text for layouts that carry
// no version string.
std::string VersionMessage(const std::string& actual)
{
    return "Invalid serialized file version. File: \"none\". Expected version: 4.8.1q3. Actual version: " + actual +
           ".";
}

// Little-endian words, the stream form of the probe's fields.
std::vector<uint8_t> ProbeBytes(int32_t first, int32_t second)
{
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &first, 4);
    std::memcpy(bytes.data() + 4, &second, 4);
    return bytes;
}

// Header words are big-endian in every file, whatever byte order the metadata and objects use. The
// offsets used here are 0 for the metadata size, 4 for the file size, 8 for the version and 12 for
// the data offset.
uint32_t PeekHeaderWord(const std::vector<uint8_t>& bytes, size_t offset)
{
    return (uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) | (uint32_t(bytes[offset + 2]) << 8) |
           uint32_t(bytes[offset + 3]);
}

// Writes the high byte first, the inverse of PeekHeaderWord: 10 becomes 00 00 00 0A. The four
// bytes must already exist, since nothing is appended.
void PokeHeaderWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Metadata follows the file's own byte order, so this copy suits only little-endian files. memcpy
// also allows offsets that are not multiples of 4, which arise because strings have any length.
uint32_t PeekMetadataWord(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void PokeMetadataWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Appends fields in one byte order, for files written out by hand.
struct HandWrittenBytes
{
    std::vector<uint8_t> bytes;
    // Applies to the appends that follow and not to bytes already present. The hand-written files
    // use one little-endian instance for the metadata and a second, big-endian one for the header.
    bool bigEndian = false;

    HandWrittenBytes& U32(uint32_t value)
    {
        // Byte i takes bits 8*i upward in little-endian order and 24-8*i upward in big-endian
        // order, so 77 gives 4D 00 00 00 or 00 00 00 4D.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (bigEndian ? 24 - 8 * i : 8 * i)));
        return *this;
    }
    HandWrittenBytes& U16(uint16_t value)
    {
        // The casts keep the low eight bits. The probe's class ID 218 is 0x00DA, stored as DA 00
        // in little-endian order and 00 DA in big-endian order.
        bytes.push_back(static_cast<uint8_t>(bigEndian ? value >> 8 : value));
        bytes.push_back(static_cast<uint8_t>(bigEndian ? value : value >> 8));
        return *this;
    }
    HandWrittenBytes& Text(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        // Strings carry no length, only this closing zero, so an empty text still takes one byte.
        bytes.push_back(0);
        return *this;
    }
    HandWrittenBytes& Raw(const std::vector<uint8_t>& raw)
    {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    // The size is absolute, counted from the start of the bytes, and not an amount to add. It must
    // not be below the current size, because resize would then cut data off.
    HandWrittenBytes& PadTo(size_t size)
    {
        bytes.resize(size, 0);
        return *this;
    }
};

} // namespace

// The file's bytes in 102400-byte blocks, as the engine hands memory files
// over, starting at the base position. The last block ends with the data, so
// a read past it is an out-of-bounds read for the sanitizers.
class SerializedMemoryBlocks
{
public:
    // The filler before the base position is 0xCD and not zero, so a reader that forgot to add the
    // base would meet bytes that don't form a valid header.
    explicit SerializedMemoryBlocks(const std::vector<uint8_t>& bytes, size_t basePosition = 0)
        : m_Length(basePosition + bytes.size())
    {
        std::vector<uint8_t> stream(basePosition, 0xCD);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        for (size_t start = 0; start < stream.size(); start += kSerializedMemoryBlockSize)
        {
            // The last block is cut to the data and not padded to the full block size, which is
            // what puts the allocation's end right behind the file's last byte.
            const size_t end = std::min(stream.size(), start + kSerializedMemoryBlockSize);
            m_Storage.emplace_back(stream.begin() + start, stream.begin() + end);
        }
        for (std::vector<uint8_t>& block : m_Storage)
            m_Pointers.push_back(block.data());
        // Closes the pointer list with a null entry. It also gives an empty stream one entry, so
        // Blocks() never points at an empty vector's storage.
        m_Pointers.push_back(nullptr);
    }

    void** Blocks() { return m_Pointers.data(); }
    // Counts from the start of the first block and so includes the filler before the base
    // position: a 200-byte file at base 100 gives 300.
    size_t Length() const { return m_Length; }

private:
    size_t m_Length;
    std::vector<std::vector<uint8_t>> m_Storage;
    std::vector<void*> m_Pointers;
};

namespace
{
// What a good file holds before a test changes it: two probes and one
// external reference.
struct SerializedFileSpec
{
    SerializedFileWriteOptions options;
    // The values follow the path ID, object 1 holding 10 and 11 and object 2 holding 20 and 21, so
    // reading the wrong record shows at once.
    std::vector<SerializedObjectData> objects = {
        {1, kProbeClassID, 0, false, ProbeBytes(10, 11)},
        {2, kProbeClassID, 0, false, ProbeBytes(20, 21)},
    };
    // The fields are path name, type, GUID and auxiliary path. The stream stores them in another
    // order: auxiliary path, GUID, type, then path name.
    std::vector<ExternalReference> externals = {{"sharedassets1.assets", 0, {1, 2, 3, 4}, ""}};

    std::vector<uint8_t> Write() const
    {
        std::vector<uint8_t> bytes;
        // A failed write is reported but doesn't stop the caller, which then carries on with
        // whatever bytes came back.
        EXPECT_TRUE(WriteSerializedFile(objects, externals, options, bytes));
        return bytes;
    }
};

// Offsets in a version-9 little-endian file with the default version string.
constexpr size_t kObjectCountOffset = 20 + 8 + 12;
constexpr size_t kFirstRecordOffset = kObjectCountOffset + 4;
// Four words (path ID, start, size and one more) plus two 16-bit values, the class ID and the
// destroyed mark. Long path IDs add four bytes, and the test for them uses 24 instead.
constexpr size_t kObjectRecordSize = 20;
// Assumes the two objects of the default spec: 44 + 2 * 20 = 84.
constexpr size_t kExternalCountOffset = kFirstRecordOffset + 2 * kObjectRecordSize;

// Records count from 0 and fields are byte offsets in the record: 0 path ID, 4 start, 8 size.
// RecordField(1, 8), the second object's size, is 44 + 20 + 8 = 72.
size_t RecordField(int record, size_t field)
{
    return kFirstRecordOffset + record * kObjectRecordSize + field;
}

// Starts from a null slot, so the reader has to produce a new object, and asks for it to be
// persistent with no instance ID given (0). The caller owns the result and has to delete it; null
// means nothing was produced.
Object* ReadSerializedObject(SerializedFile& file, int pathID, ObjectCreationMode mode = kCreateObjectDefault)
{
    Object* object = nullptr;
    bool typeTreeChanged = true;
    file.ReadObjectData(pathID, 0, mode, true, &typeTreeChanged, object);
    return object;
}
} // namespace

class SerializedFileTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Each pointer must be in the list once, or it would be deleted twice. A test that reads
        // again into the same slot therefore must not keep the object a second time.
        for (Object* object : m_Objects)
            DeleteObject(object);
    }

    // Every message of the reader is an error (mode word 1).
    std::vector<std::string> Logged() const
    {
        std::vector<std::string> texts;
        for (const LoggedMessage& message : m_Log.Get())
        {
            // Checked here so that each test comparing the texts also checks the severity. Even
            // the note about ignored type trees counts as an error.
            EXPECT_EQ(message.mode, kLogModeError) << message.text;
            texts.push_back(message.text);
        }
        return texts;
    }

    bool Open(SerializedFile& file, const std::vector<uint8_t>& bytes, int loadFlags = 0, size_t base = 0)
    {
        // The file is given raw pointers into these blocks. The fixture keeps them until after the
        // test body, where the SerializedFile is a local, and unique_ptr keeps each instance in
        // place when the vector grows.
        m_Blocks.emplace_back(new SerializedMemoryBlocks(bytes, base));
        return file.OpenFromMemory(m_Blocks.back()->Blocks(), m_Blocks.back()->Length(), base, loadFlags);
    }

    // Reads the object and keeps it for deletion after the test.
    SerializedFileProbe* ReadProbe(SerializedFile& file, int pathID, ObjectCreationMode mode = kCreateObjectDefault)
    {
        Object* object = ReadSerializedObject(file, pathID, mode);
        // Kept before the cast, so an object of some other class is still deleted although the
        // caller gets null for it.
        if (object)
            m_Objects.push_back(object);
        return dynamic_cast<SerializedFileProbe*>(object);
    }
    Object* Keep(Object* object)
    {
        if (object)
            m_Objects.push_back(object);
        return object;
    }

    // A new fixture is built for each test and the recorder clears its shared list on
    // construction, so no test sees messages of an earlier one.
    LogRecorder m_Log;
    std::vector<std::unique_ptr<SerializedMemoryBlocks>> m_Blocks;
    std::vector<Object*> m_Objects;
};

// Corrupt files ---------------------------------------------------------------------

namespace
{
using FileBytes = std::vector<uint8_t>;

// One row of the table. prepare edits the spec, so the writer still lays out a consistent file
// with unusual content; corrupt edits the finished bytes, so header, table and data can disagree.
struct CorruptFileCase
{
    const char* name;
    void (*prepare)(SerializedFileSpec& spec);
    void (*corrupt)(FileBytes& bytes);
    // Beginnings of the expected messages, in the order logged. An empty list means silence, not
    // success: most header refusals log nothing and only leave a reason in GetOpenError.
    std::vector<std::string> messages;
    // Independent of the messages, since a file with type trees logs an error and still opens.
    bool opens;
    int loadFlags = 0;
};

void KeepFileSpec(SerializedFileSpec&) {}
void KeepFileBytes(FileBytes&) {}
// Version 8 keeps its metadata at the end of the file, with the byte-order byte in front, so its
// rows find it at file size minus metadata size and not behind the header.
void UseVersion8(SerializedFileSpec& spec)
{
    spec.options.version = 8;
}

// The second object's size, set so that it ends `beyond` bytes past the file size.
void EndSecondObjectPastFileSize(FileBytes& bytes, int beyond)
{
    const uint32_t fileSize = PeekHeaderWord(bytes, 4);
    const uint32_t dataOffset = PeekHeaderWord(bytes, 12);
    const uint32_t start = PeekMetadataWord(bytes, RecordField(1, 4));
    // Object starts count from the data offset, so the object ends at dataOffset + start + size.
    // With file size 160, data offset 144 and start 8, a size of 8 ends exactly at the end, and
    // beyond = 1 makes it 9.
    PokeMetadataWord(bytes, RecordField(1, 8), fileSize - dataOffset - start + beyond);
}

const std::vector<CorruptFileCase>& CorruptFileCases()
{
    // The rows come in groups: header checks, which refuse without a message; the build target and
    // version string; object ranges; metadata cut short; counts larger than the metadata can hold;
    // and external paths. Accepted neighbours stand beside refused ones to pin each limit, such as
    // an object ending at the file size and one ending a byte later. The lambdas capture nothing,
    // so they convert to the plain function pointers of the row.
    static const std::vector<CorruptFileCase> cases = {
        {"good file", KeepFileSpec, KeepFileBytes, {}, true},
        {"stream shorter than the header", KeepFileSpec, [](FileBytes& b) { b.resize(19); }, {}, false},
        {"metadata size -1", KeepFileSpec, [](FileBytes& b) { PokeHeaderWord(b, 0, 0xFFFFFFFF); }, {}, false},
        {"metadata size 0 on an older version", UseVersion8, [](FileBytes& b) { PokeHeaderWord(b, 0, 0); }, {},
         false},
        {"negative metadata size on an older version", UseVersion8,
         [](FileBytes& b) { PokeHeaderWord(b, 0, static_cast<uint32_t>(-5)); }, {}, false},
        {"older metadata larger than the file", UseVersion8,
         [](FileBytes& b) { PokeHeaderWord(b, 0, PeekHeaderWord(b, 4) + 1); }, {}, false},
        {"version 0, empty table",
         [](SerializedFileSpec& s) {
             // Version 0 has no version string to compare, so the file opens without a load flag
             // only because its object table is empty.
             s.options.version = 0;
             s.objects.clear();
         },
         KeepFileBytes, {}, true},
        {"version 1", KeepFileSpec, [](FileBytes& b) { PokeHeaderWord(b, 8, 1); }, {}, false},
        {"version 10", KeepFileSpec, [](FileBytes& b) { PokeHeaderWord(b, 8, 10); }, {}, false},
        {"version 0xFFFFFFFF", KeepFileSpec, [](FileBytes& b) { PokeHeaderWord(b, 8, 0xFFFFFFFF); }, {}, false},
        {"file size beyond the stream", KeepFileSpec, [](FileBytes& b) { PokeHeaderWord(b, 4, b.size() + 1); }, {},
         false},
        {"data offset beyond the file size", KeepFileSpec,
         [](FileBytes& b) { PokeHeaderWord(b, 12, PeekHeaderWord(b, 4) + 1); }, {}, false},
        {"metadata beyond the stream", KeepFileSpec, [](FileBytes& b) { PokeHeaderWord(b, 0, b.size()); }, {},
         false},
        {"byte order 2", KeepFileSpec, [](FileBytes& b) { b[16] = 2; }, {}, false},
        {"older byte order 2", UseVersion8,
         [](FileBytes& b) { b[PeekHeaderWord(b, 4) - PeekHeaderWord(b, 0)] = 2; }, {}, false},
        {"wrong target platform", [](SerializedFileSpec& s) { s.options.targetPlatform = 5; }, KeepFileBytes,
         {BuildTargetMessage(5), kCorrupted}, false},
        {"wrong version string", [](SerializedFileSpec& s) { s.options.engineVersion = "4.8.1q2"; }, KeepFileBytes,
         {VersionMessage("4.8.1q2"), kCorrupted}, false},
        {"version, line feed, 2", [](SerializedFileSpec& s) { s.options.engineVersion = "4.8.1q3\n2"; }, KeepFileBytes,
         {VersionMessage("4.8.1q3\n2"), kCorrupted}, false},
        {"older version with objects: no version string to pass", [](SerializedFileSpec& s) { s.options.version = 6; },
         KeepFileBytes, {VersionMessage(""), kCorrupted}, false},
        {"older version with objects and type trees", [](SerializedFileSpec& s) {
             // The same version 6 file is refused in the row above for its missing version string.
             // One type tree is enough to skip that check, which leaves only the message about
             // ignoring the trees.
             s.options.version = 6;
             s.options.typeTreeCount = 1;
         },
         KeepFileBytes, {kTypeTrees}, true},
        {"any text, line feed, 1", [](SerializedFileSpec& s) { s.options.engineVersion = "anything\n1"; },
         KeepFileBytes, {}, true},
        {"any text, line feed, 11", [](SerializedFileSpec& s) { s.options.engineVersion = "anything\n11"; },
         KeepFileBytes, {VersionMessage("anything\n11"), kCorrupted}, false},
        {"empty table with a wrong version",
         [](SerializedFileSpec& s) {
             // The version string matters only for a file that holds objects, so even "0.0" passes
             // with an empty table.
             s.objects.clear();
             s.options.engineVersion = "0.0";
         },
         KeepFileBytes, {}, true},
        {"type trees present: version check skipped",
         [](SerializedFileSpec& s) {
             s.options.typeTreeCount = 3;
             s.options.engineVersion = "0.0";
         },
         KeepFileBytes, {kTypeTrees}, true},
        {"built-in resources: version check skipped", [](SerializedFileSpec& s) { s.options.engineVersion = "0.0"; },
         KeepFileBytes, {}, true, SerializedFile::kBuiltinResourcesFile},
        {"object ends exactly at the file size", KeepFileSpec,
         [](FileBytes& b) {
             // The start has to move before the size is computed, because the helper reads it
             // back. The object then ends exactly at the file size, at an odd start, and both must
             // be accepted.
             PokeMetadataWord(b, RecordField(1, 4), PeekMetadataWord(b, RecordField(1, 4)) + 1);
             EndSecondObjectPastFileSize(b, 0);
         },
         {}, true},
        {"object ends one byte past the file size", KeepFileSpec,
         [](FileBytes& b) { EndSecondObjectPastFileSize(b, 1); }, {kCorrupted}, false},
        {"older object runs into the metadata", UseVersion8,
         [](FileBytes& b) {
             // Finds the second record of a version 8 file: metadata start, byte-order byte (1),
             // version string (8), four words including the object count (16), then the first
             // record (20). The size field is 8 bytes into that record.
             const size_t secondRecord = PeekHeaderWord(b, 4) - PeekHeaderWord(b, 0) + 1 + 8 + 16 + kObjectRecordSize;
             // In this layout the data lies in front of the metadata, so one more byte makes the
             // last object overlap it although it still ends inside the file.
             PokeMetadataWord(b, secondRecord + 8, PeekMetadataWord(b, secondRecord + 8) + 1);
         },
         {kCorrupted}, false},
        {"object size with the sign bit", KeepFileSpec,
         [](FileBytes& b) { PokeMetadataWord(b, RecordField(0, 8), 0x80000000u); }, {kCorrupted}, false},
        {"object start past 2 GB", KeepFileSpec,
         [](FileBytes& b) { PokeMetadataWord(b, RecordField(0, 4), 0xFFFFFFF0u); }, {kCorrupted}, false},
        {"empty metadata block", KeepFileSpec, [](FileBytes& b) { PokeHeaderWord(b, 0, 0); }, {kCorrupted},
         false},
        {"metadata cut inside the version string", KeepFileSpec, [](FileBytes& b) { PokeHeaderWord(b, 0, 4); },
         {kCorrupted}, false},
        {"metadata cut inside the object table", KeepFileSpec,
         [](FileBytes& b) { PokeHeaderWord(b, 0, RecordField(1, 10) - 20); }, {kCorrupted}, false},
        {"metadata cut before the external records", KeepFileSpec,
         [](FileBytes& b) { PokeHeaderWord(b, 0, kExternalCountOffset + 4 - 20); }, {kCorrupted}, false},
        {"object count 0x7FFFFFFF", KeepFileSpec,
         [](FileBytes& b) { PokeMetadataWord(b, kObjectCountOffset, 0x7FFFFFFF); }, {kCorrupted}, false},
        {"object count 0xFFFFFFFF", KeepFileSpec,
         [](FileBytes& b) { PokeMetadataWord(b, kObjectCountOffset, 0xFFFFFFFF); }, {kCorrupted}, false},
        {"object count one more than the records", KeepFileSpec,
         [](FileBytes& b) { PokeMetadataWord(b, kObjectCountOffset, 3); }, {kCorrupted}, false},
        {"external count 0xFFFFFFFF", KeepFileSpec,
         [](FileBytes& b) { PokeMetadataWord(b, kExternalCountOffset, 0xFFFFFFFF); }, {kCorrupted}, false},
        {"external count 0x10000000", KeepFileSpec,
         [](FileBytes& b) { PokeMetadataWord(b, kExternalCountOffset, 0x10000000); }, {kCorrupted}, false},
        {"external path climbing out", [](SerializedFileSpec& s) { s.externals[0].pathName = "../secret.assets"; },
         KeepFileBytes, {kCorrupted}, false},
        {"external path climbing out inside",
         [](SerializedFileSpec& s) { s.externals[0].pathName = "level0/../../secret"; }, KeepFileBytes, {kCorrupted},
         false},
        {"external path with a backslash climb", [](SerializedFileSpec& s) { s.externals[0].pathName = "a\\..\\.."; },
         KeepFileBytes, {kCorrupted}, false},
        {"external path absolute", [](SerializedFileSpec& s) { s.externals[0].pathName = "/etc/hosts"; }, KeepFileBytes,
         {kCorrupted}, false},
        {"external path with a drive", [](SerializedFileSpec& s) { s.externals[0].pathName = "C:\\data.assets"; },
         KeepFileBytes, {kCorrupted}, false},
        {"external path with dots inside a name",
         [](SerializedFileSpec& s) { s.externals[0].pathName = "shared..assets/a..b"; }, KeepFileBytes, {}, true},
        {"built-in resources external",
         [](SerializedFileSpec& s) { s.externals[0].pathName = "library/orvex default resources"; }, KeepFileBytes, {},
         true},
        {"big-endian file", [](SerializedFileSpec& s) { s.options.bigEndian = true; }, KeepFileBytes, {}, true},
    };
    return cases;
}
} // namespace

TEST_F(SerializedFileTest, CorruptFilesAreRefusedWithTheirMessages)
{
    for (const CorruptFileCase& row : CorruptFileCases())
    {
        SCOPED_TRACE(row.name);
        SerializedFileSpec spec;
        row.prepare(spec);
        std::vector<uint8_t> bytes = spec.Write();
        // Patching comes after writing, because the writer computes sizes and offsets itself and
        // would not produce these contradictions.
        row.corrupt(bytes);

        // All rows share the fixture's recorder, so it is emptied to leave only this row's
        // messages.
        m_Log.Clear();
        SerializedFile file;
        EXPECT_EQ(Open(file, bytes, row.loadFlags), row.opens);
        // Each message is its own text, then the file's reason on a line of its own.
        const std::vector<std::string> logged = Logged();
        // Must stop the test on a difference, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(logged.size(), row.messages.size()) << testing::PrintToString(logged);
        for (size_t i = 0; i < logged.size(); ++i)
            EXPECT_EQ(logged[i].substr(0, row.messages[i].size()), row.messages[i]);
        if (!row.opens)
        {
            // A refused file has to look empty even when the fault came late, for example in an
            // external path after the object table had been parsed.
            EXPECT_EQ(file.GetHighestPathID(), 0);
            EXPECT_EQ(file.GetExternalCount(), 0);
            EXPECT_FALSE(file.GetOpenError().empty()) << "a refused file says why";
            // rfind with position 0 only tests whether the text begins with kCorrupted. Such a
            // message must then match in full, including the same reason that GetOpenError
            // returns.
            if (!logged.empty() && logged.back().rfind(kCorrupted, 0) == 0)
                EXPECT_EQ(logged.back(), std::string(kCorrupted) + "\n'none': " + file.GetOpenError() + ".");
        }
        else
        {
            EXPECT_EQ(file.GetOpenError(), "");
        }
    }
}

TEST_F(SerializedFileTest, HeaderThatDoesNotFitAfterTheBasePositionIsRefused)
{
    const std::vector<uint8_t> bytes = SerializedFileSpec().Write();
    SerializedMemoryBlocks blocks(bytes);
    SerializedFile inside, beyond, negative;
    // The three bases leave 19 bytes for the 20-byte header, start 100 bytes past the end, and lie
    // before the stream. All are refused without a message.
    EXPECT_FALSE(inside.OpenFromMemory(blocks.Blocks(), blocks.Length(), blocks.Length() - 19, 0));
    EXPECT_FALSE(beyond.OpenFromMemory(blocks.Blocks(), blocks.Length(), blocks.Length() + 100, 0));
    EXPECT_FALSE(negative.OpenFromMemory(blocks.Blocks(), blocks.Length(), -1, 0));
    EXPECT_TRUE(Logged().empty());
}

// Layouts by version ---------------------------------------------------------------

namespace
{
// The file a version-6 writer lays out: no version string, no target
// platform, no long-ID flag; externals with auxiliary path, GUID and type;
// the metadata at the end behind its byte-order byte.
std::vector<uint8_t> HandWrittenVersion6File()
{
    HandWrittenBytes metadata;
    // In layouts before version 9 the byte-order byte opens the metadata; 0 means little-endian.
    metadata.bytes.push_back(0);
    // No type trees, then one object.
    metadata.U32(0).U32(1);
    // Path ID 3, start 24, size 8, the value 77, the class ID, and 0 for not destroyed. The start
    // is a position in the file, because this layout's data offset is 0.
    metadata.U32(3).U32(24).U32(8).U32(77).U16(kProbeClassID).U16(0);
    metadata.U32(1).Text("aux").U32(1).U32(2).U32(3).U32(4).U32(2).Text("sharedassets1.assets");
    metadata.Text("");
    HandWrittenBytes file;
    file.bigEndian = true;
    // The file size is 24 bytes up to the data, 8 bytes of data and the metadata: 32 + 79 = 111.
    // The header's last two words, data offset and byte order, stay 0 here.
    file.U32(metadata.bytes.size()).U32(32 + metadata.bytes.size()).U32(6).U32(0).U32(0);
    file.PadTo(24).Raw(ProbeBytes(31, 32)).Raw(metadata.bytes);
    return file.bytes;
}

// Version 4: externals are the path name alone, and no trailing string.
std::vector<uint8_t> HandWrittenVersion4File()
{
    HandWrittenBytes metadata;
    metadata.bytes.push_back(0);
    metadata.U32(0).U32(1);
    metadata.U32(3).U32(24).U32(8).U32(77).U16(kProbeClassID).U16(0);
    // With no GUID, type or auxiliary path in the record, the reader has to fill those in as zeros
    // and an empty string.
    metadata.U32(1).Text("sharedassets1.assets");
    HandWrittenBytes file;
    file.bigEndian = true;
    file.U32(metadata.bytes.size()).U32(32 + metadata.bytes.size()).U32(4).U32(0).U32(0);
    file.PadTo(24).Raw(ProbeBytes(31, 32)).Raw(metadata.bytes);
    return file.bytes;
}

// Version 9: the metadata right behind the header, the data at a 16-byte offset.
std::vector<uint8_t> HandWrittenVersion9File()
{
    HandWrittenBytes metadata;
    // The version string comes first, then target platform 9, two zero words for the type-tree
    // count and the long-ID flag, and one object.
    metadata.Text("4.8.1q3").U32(9).U32(0).U32(0).U32(1);
    // The start is 0 because it counts from the data offset in the header, unlike the 24 in the
    // two older layouts.
    metadata.U32(3).U32(0).U32(8).U32(77).U16(kProbeClassID).U16(0);
    metadata.U32(1).Text("aux").U32(1).U32(2).U32(3).U32(4).U32(2).Text("sharedassets1.assets");
    metadata.Text("");
    // Rounds the end of the metadata up to a multiple of 16: 20 + 94 = 114, plus 15 is 129,
    // divided by 16 is 8, so the data begins at 128 and the file is 136 bytes long.
    const uint32_t dataOffset = (20 + metadata.bytes.size() + 15) / 16 * 16;
    HandWrittenBytes file;
    file.bigEndian = true;
    file.U32(metadata.bytes.size()).U32(dataOffset + 8).U32(9).U32(dataOffset).U32(0);
    file.Raw(metadata.bytes).PadTo(dataOffset).Raw(ProbeBytes(31, 32));
    return file.bytes;
}

// Describes the same content as the three hand-written files. For version 4 the writer has to drop
// the GUID, type and auxiliary path given here.
std::vector<uint8_t> WriteHandWrittenSpec(uint32_t version)
{
    SerializedFileSpec spec;
    spec.options.version = version;
    spec.objects = {{3, kProbeClassID, 77, false, ProbeBytes(31, 32)}};
    spec.externals = {{"sharedassets1.assets", 2, {1, 2, 3, 4}, "aux"}};
    return spec.Write();
}
} // namespace

TEST_F(SerializedFileTest, HandWrittenLayoutsOfVersions9And6And4)
{
    struct Layout
    {
        uint32_t version;
        std::vector<uint8_t> bytes;
        // The value -2 is what the reader reports when the layout stores no target platform.
        int targetPlatform;
        ExternalReference external;
    };
    const Layout layouts[] = {
        {9, HandWrittenVersion9File(), 9, {"sharedassets1.assets", 2, {1, 2, 3, 4}, "aux"}},
        {6, HandWrittenVersion6File(), -2, {"sharedassets1.assets", 2, {1, 2, 3, 4}, "aux"}},
        {4, HandWrittenVersion4File(), -2, {"sharedassets1.assets", 0, {0, 0, 0, 0}, ""}},
    };
    for (const Layout& layout : layouts)
    {
        SCOPED_TRACE(layout.version);
        // Compares the writer with bytes built independently. A round trip alone would miss a
        // mistake that writer and reader share.
        EXPECT_EQ(WriteHandWrittenSpec(layout.version), layout.bytes);

        // Without a version string an older file passes only where the check is skipped.
        SerializedFile file;
        ASSERT_TRUE(Open(file, layout.bytes, layout.version < 7 ? SerializedFile::kBuiltinResourcesFile : 0));
        EXPECT_EQ(file.GetTargetPlatform(), layout.targetPlatform);
        EXPECT_EQ(file.GetClassID(3), kProbeClassID);
        ASSERT_EQ(file.GetExternalCount(), 1);
        const ExternalReference& external = file.GetExternal(0);
        EXPECT_EQ(external.pathName, layout.external.pathName);
        EXPECT_EQ(external.type, layout.external.type);
        EXPECT_EQ(external.auxiliaryPath, layout.external.auxiliaryPath);
        // The GUIDs are plain arrays, so they are copied into vectors to compare the contents and
        // not the addresses.
        EXPECT_EQ(std::vector<uint32_t>(external.guid, external.guid + 4),
                  std::vector<uint32_t>(layout.external.guid, layout.external.guid + 4));
        SerializedFileProbe* probe = ReadProbe(file, 3);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->first, 31);
        EXPECT_EQ(probe->second, 32);
        EXPECT_TRUE(Logged().empty());
    }
}

class SerializedFileVersionTest : public SerializedFileTest, public testing::WithParamInterface<uint32_t>
{
};

// Every layout the reader knows, in both byte orders: the table and the
// externals come back as written; objects of little-endian files read.
TEST_P(SerializedFileVersionTest, RoundTripsTablesAndExternals)
{
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        SerializedFileSpec spec;
        spec.options.version = GetParam();
        spec.options.bigEndian = bigEndian;
        // One negative, one destroyed and one large path ID, in ascending order, so the table has
        // to handle signed IDs and the destroyed mark in every layout.
        spec.objects = {{-4, kProbeClassID, 5, false, ProbeBytes(1, 2)},
                        {7, kProbeClassID, 6, true, ProbeBytes(3, 4)},
                        {90000, kProbeClassID, 7, false, ProbeBytes(5, 6)}};
        // The first GUID word has four different bytes and the last has its top bit set, so a
        // wrong byte order or a signed conversion would show.
        spec.externals = {{"sharedassets1.assets", 3, {0x01020304, 5, 6, 0xA0B0C0D0}, "aux/one"},
                          {"library/orvex default resources", 0, {}, ""}};
        SerializedFile file;
        // Layouts below version 7 have no version string and this table has objects, so the
        // built-in resources flag is needed to skip the check.
        ASSERT_TRUE(Open(file, spec.Write(), GetParam() < 7 ? SerializedFile::kBuiltinResourcesFile : 0));

        EXPECT_EQ(file.GetHighestPathID(), 90000);
        EXPECT_TRUE(file.IsAvailable(-4));
        EXPECT_FALSE(file.IsAvailable(7));
        EXPECT_EQ(file.GetClassID(90000), kProbeClassID);
        ASSERT_EQ(file.GetExternalCount(), 2);
        const ExternalReference& first = file.GetExternal(0);
        EXPECT_EQ(first.pathName, "sharedassets1.assets");
        EXPECT_EQ(file.GetExternal(1).pathName, "library/orvex default resources");
        // The record grew in steps: GUID and type are present from version 5 and the auxiliary
        // path from version 6. Earlier layouts must give zeros and an empty string, although the
        // spec sets them all.
        const bool hasGuid = GetParam() >= 5;
        EXPECT_EQ(first.guid[0], hasGuid ? 0x01020304u : 0u);
        EXPECT_EQ(first.guid[3], hasGuid ? 0xA0B0C0D0u : 0u);
        EXPECT_EQ(first.type, hasGuid ? 3 : 0);
        EXPECT_EQ(first.auxiliaryPath, GetParam() >= 6 ? "aux/one" : "");
        EXPECT_EQ(file.GetTargetPlatform(), GetParam() >= 8 ? 9 : -2);

        SerializedFileProbe* probe = ReadProbe(file, 90000);
        ASSERT_NE(probe, nullptr);
        // The big-endian object is produced but its data is not read, so the field keeps its
        // initial -1.
        EXPECT_EQ(probe->first, bigEndian ? -1 : 5);
    }
}

// Version 1 is left out because the writer refuses it and the reader doesn't accept it either.
INSTANTIATE_TEST_SUITE_P(AllLayouts, SerializedFileVersionTest, testing::Values(0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u));

TEST_F(SerializedFileTest, WriterRefusesLayoutsTheFormatDoesNotHave)
{
    // Starts with a byte in it, so the check for emptiness shows that a refused write clears the
    // output and doesn't just leave it untouched.
    std::vector<uint8_t> bytes = {1};
    SerializedFileSpec spec;
    spec.options.version = 1;
    EXPECT_FALSE(WriteSerializedFile(spec.objects, spec.externals, spec.options, bytes));
    EXPECT_TRUE(bytes.empty());
    spec.options.version = 6;
    // Version 6 has no field that could mark the IDs as long, so a reader could not tell how wide
    // they are.
    spec.options.longPathIDs = true;
    EXPECT_FALSE(WriteSerializedFile(spec.objects, spec.externals, spec.options, bytes));
    // Resets the options first, so that the repeated path ID is the only reason left for the
    // refusal.
    spec = SerializedFileSpec();
    spec.objects[1].pathID = spec.objects[0].pathID;
    EXPECT_FALSE(WriteSerializedFile(spec.objects, spec.externals, spec.options, bytes));
}

TEST_F(SerializedFileTest, LongPathIDsKeepTheLowHalfInEitherByteOrder)
{
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        SerializedFileSpec spec;
        spec.options.bigEndian = bigEndian;
        spec.options.longPathIDs = true;
        spec.objects = {{0x12345678, kProbeClassID, 0, false, ProbeBytes(1, 2)},
                        {0x23456789, kProbeClassID, 0, false, ProbeBytes(3, 4)}};
        std::vector<uint8_t> bytes = spec.Write();
        // Garbage in the high halves, which the reader drops: the first four
        // bytes of a big-endian ID, the last four of a little-endian one.
        for (int record = 0; record < 2; ++record)
        {
            // With 8-byte IDs a record takes 24 bytes, so the two start at 44 and 68.
            const size_t id = kFirstRecordOffset + record * 24;
            // 0x12345678 is stored as 00 00 00 00 12 34 56 78 or as 78 56 34 12 00 00 00 00, which
            // puts the high half at id or at id + 4. The byte order of the garbage itself doesn't
            // matter.
            PokeMetadataWord(bytes, bigEndian ? id : id + 4, 0xDEADBEEF);
        }
        SerializedFile file;
        ASSERT_TRUE(Open(file, bytes));
        std::vector<int> pathIDs;
        file.GetAllPathIDs(pathIDs);
        EXPECT_EQ(pathIDs, (std::vector<int>{0x12345678, 0x23456789}));
        if (!bigEndian)
        {
            SerializedFileProbe* probe = ReadProbe(file, 0x23456789);
            ASSERT_NE(probe, nullptr);
            EXPECT_EQ(probe->first, 3);
        }
    }
}

// The table ---------------------------------------------------------------------

TEST_F(SerializedFileTest, TableIsSearchedByPathID)
{
    SerializedFileSpec spec;
    spec.objects = {{-5, kProbeClassID, 0, false, {}},
                    {1, kProbeClassID, 0, false, {}},
                    {7, kUnregisteredClassID, 0, false, {}},
                    {100, kProbeClassID, 0, true, {}},
                    {2000, 8, 0, false, {}}};
    SerializedFile file;
    ASSERT_TRUE(Open(file, spec.Write()));

    // ID 7 is available although its class is unregistered: availability depends on the table
    // entry and the destroyed mark, not on whether the object can be produced.
    for (int present : {-5, 1, 7, 2000})
        EXPECT_TRUE(file.IsAvailable(present)) << present;
    // Covers a value below the first entry, gaps between entries, the neighbours of 2000, and 100,
    // which is in the table but destroyed.
    for (int absent : {-6, 0, 2, 99, 100, 1999, 2001})
        EXPECT_FALSE(file.IsAvailable(absent)) << absent;
    EXPECT_EQ(file.GetClassID(7), kUnregisteredClassID);
    // The class of a destroyed entry can still be asked for.
    EXPECT_EQ(file.GetClassID(100), kProbeClassID);
    EXPECT_EQ(file.GetHighestPathID(), 2000);

    // Destroyed, unregistered (199) and abstract (8, Behaviour) entries are left out.
    std::vector<int> pathIDs = {42};
    file.GetAllPathIDs(pathIDs);
    // The 42 put in beforehand must survive, because the call appends to the list and doesn't
    // replace it.
    EXPECT_EQ(pathIDs, (std::vector<int>{42, -5, 1}));
}

TEST_F(SerializedFileTest, MarkDestroyedFlagsOrInsertsAndMakesTheFileDirty)
{
    SerializedFile file;
    ASSERT_TRUE(Open(file, SerializedFileSpec().Write()));
    EXPECT_FALSE(file.IsDirty());

    // This ID is in the table, so its entry is only flagged.
    file.MarkDestroyed(2);
    EXPECT_TRUE(file.IsDirty());
    EXPECT_FALSE(file.IsAvailable(2));
    EXPECT_TRUE(file.IsAvailable(1));

    // Neither 0 nor 500 is in the table. They are inserted in front of and behind the existing
    // entries, so the ascending order that the search depends on is tried at both ends.
    file.MarkDestroyed(0);
    file.MarkDestroyed(500);
    EXPECT_FALSE(file.IsAvailable(0));
    EXPECT_FALSE(file.IsAvailable(500));
    // An entry made only to record a destruction has no class, hence 0. It still counts towards
    // the highest path ID.
    EXPECT_EQ(file.GetClassID(500), 0);
    EXPECT_EQ(file.GetHighestPathID(), 500);
    std::vector<int> pathIDs;
    file.GetAllPathIDs(pathIDs);
    EXPECT_EQ(pathIDs, std::vector<int>{1});
    EXPECT_TRUE(file.IsAvailable(1)); // still found after the inserts
}

TEST_F(SerializedFileTest, OpenStoresLoadFlagsAndTheFileDecidesTheByteOrder)
{
    SerializedFile file;
    ASSERT_TRUE(Open(file, SerializedFileSpec().Write(), SerializedFile::kSwapByteOrder));
    // kAlwaysSet was not passed in; opening adds it to the caller's flags.
    EXPECT_EQ(file.GetLoadFlags(), SerializedFile::kSwapByteOrder | SerializedFile::kAlwaysSet);
    EXPECT_TRUE(file.IsMemoryLoaded());
    EXPECT_EQ(file.GetPathName(), "none");
    // The little-endian file overrides the preset: its objects read.
    SerializedFileProbe* probe = ReadProbe(file, 1);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->first, 10);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(SerializedFileTest, ExternalRecordsNeverMove)
{
    SerializedFile file;
    file.AddExternalReference({"first.assets", 1, {}, ""});
    const ExternalReference* first = &file.GetExternal(0);
    // Holds the address of the first record while 2499 more are added. Callers may keep the
    // reference from GetExternal, so growth must not relocate existing records, as a plain vector
    // would.
    for (int i = 1; i < 2500; ++i)
        file.AddExternalReference({"sharedassets" + std::to_string(i) + ".assets", 0, {}, ""});
    ASSERT_EQ(file.GetExternalCount(), 2500);
    EXPECT_EQ(&file.GetExternal(0), first);
    EXPECT_EQ(first->pathName, "first.assets");
    EXPECT_EQ(file.GetExternal(2499).pathName, "sharedassets2499.assets");
    EXPECT_EQ(file.GetExternal(1024).pathName, "sharedassets1024.assets");
}

// Reading objects --------------------------------------------------------------------

TEST_F(SerializedFileTest, ReadObjectDataFillsTheObjectThroughTheReadTransfer)
{
    SerializedFile file;
    ASSERT_TRUE(Open(file, SerializedFileSpec().Write(), SerializedFile::kSwapByteOrder));

    Object* object = nullptr;
    bool typeTreeChanged = true;
    // The slot is null, so an object is produced. The fourth argument sets its persistent state,
    // and typeTreeChanged starts as true to prove that the call writes it.
    file.ReadObjectData(2, 0, kCreateObjectDefault, true, &typeTreeChanged, object);
    auto* probe = dynamic_cast<SerializedFileProbe*>(Keep(object));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->first, 20);
    EXPECT_EQ(probe->second, 21);
    EXPECT_TRUE(probe->IsPersistent());
    EXPECT_FALSE(typeTreeChanged);
    EXPECT_EQ(probe->GetObjectFlags(), 0);
    EXPECT_EQ(probe->GetMemoryLabel(), kMemBaseObject);
    // The object sees the file's load flags together with the read's own bit. kSwapByteOrder is
    // still among them although the data was read unswapped.
    EXPECT_EQ(probe->flagsSeen, SerializedFile::kSwapByteOrder | SerializedFile::kAlwaysSet | 0x1);

    // A second read goes into the object in the slot.
    probe->first = 0;
    file.ReadObjectData(1, 0, kCreateObjectDefault, false, &typeTreeChanged, object);
    // The object must be reused and not replaced, so the Keep above still covers it. The
    // persistent state follows the argument of this second call.
    EXPECT_EQ(object, probe);
    EXPECT_EQ(probe->first, 10);
    EXPECT_FALSE(probe->IsPersistent());
    EXPECT_TRUE(Logged().empty());
}

TEST_F(SerializedFileTest, LoadingThreadReadsAddTheirFlag)
{
    SerializedFile file;
    ASSERT_TRUE(Open(file, SerializedFileSpec().Write()));
    Object* object = nullptr;
    bool typeTreeChanged = true;
    // The creation mode is what tells the reader that it runs outside the main thread. The
    // instance ID is set explicitly here so that the registry can be searched for it below.
    file.ReadObjectData(1, 40002, kCreateObjectFromNonMainThread, true, &typeTreeChanged, object);
    auto* probe = dynamic_cast<SerializedFileProbe*>(object);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetInstanceID(), 40002);
    EXPECT_EQ(probe->flagsSeen, SerializedFile::kAlwaysSet | 0x1 | 0x800000);
    // Never entered in the registry: it would be on integration.
    EXPECT_EQ(Object::InstanceIDToLoadedObject(40002), nullptr);
    // Deleted here and not handed to Keep, because TearDown uses DeleteObject and this object was
    // never registered.
    DeleteObjectUnlocked(object);
}

TEST_F(SerializedFileTest, AbsentOrDestroyedObjectsLeaveTheSlotAlone)
{
    SerializedFileSpec spec;
    // Sets up three kinds of missing object: 2 is destroyed in the file, 1 is destroyed after
    // opening, and 3 was never in the table.
    spec.objects[1].destroyed = true;
    SerializedFile file;
    ASSERT_TRUE(Open(file, spec.Write()));
    file.MarkDestroyed(1);

    for (int pathID : {1, 2, 3})
    {
        Object* empty = nullptr;
        // Also passes null for the type-tree result, which the call has to accept.
        file.ReadObjectData(pathID, 0, kCreateObjectDefault, true, nullptr, empty);
        EXPECT_EQ(empty, nullptr);

        // Repeats the read with an occupied slot: the same pointer must remain, unread and not
        // marked persistent although the call asked for that.
        auto* existing = static_cast<SerializedFileProbe*>(
            Keep(Object::Produce(kProbeClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        Object* slot = existing;
        file.ReadObjectData(pathID, 0, kCreateObjectDefault, true, nullptr, slot);
        EXPECT_EQ(slot, existing);
        EXPECT_EQ(existing->reads, 0);
        EXPECT_FALSE(existing->IsPersistent());
    }
    EXPECT_TRUE(Logged().empty());
}

TEST_F(SerializedFileTest, UnproducibleClassesAreReportedAndGiveNoObject)
{
    SerializedFileSpec spec;
    spec.objects = {{1, kUnregisteredClassID, 0, false, {}}, {2, 8, 0, false, {}}};
    SerializedFile file;
    ASSERT_TRUE(Open(file, spec.Write()));
    // Class 199 is unregistered and class 8 is abstract. Either way the slot stays null and the
    // message names both the class and the path ID.
    EXPECT_EQ(ReadSerializedObject(file, 1), nullptr);
    EXPECT_EQ(ReadSerializedObject(file, 2), nullptr);
    EXPECT_EQ(Logged(), (std::vector<std::string>{
                            "Could not produce class with ID 199\nThe object at path ID 1 of 'none' is not loaded.",
                            "Could not produce class with ID 8\nThe object at path ID 2 of 'none' is not loaded."}));
}

TEST_F(SerializedFileTest, SizeMismatchesAreReportedAndTheObjectKept)
{
    SerializedFileSpec spec;
    std::vector<uint8_t> twelve = ProbeBytes(7, 8);
    // Adds four zero bytes behind the two fields, so the probe reads 8 of the 12 bytes its record
    // announces.
    twelve.resize(12);
    // The script stand-in reads what a component reads: its game-object reference, 8 bytes.
    spec.objects = {{1, kProbeClassID, 0, false, twelve}, {2, 114, 0, false, std::vector<uint8_t>(12, 0)}};
    SerializedFile file;
    ASSERT_TRUE(Open(file, spec.Write()));

    SerializedFileProbe* probe = ReadProbe(file, 1);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->second, 8);
    // The script class gets its own message text, but the object is kept in the same way.
    EXPECT_NE(Keep(ReadSerializedObject(file, 2)), nullptr);
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{
                  "Mismatched serialization in the builtin class 'SerializedFileProbe'. (Read 8 bytes but expected 12 "
                  "bytes)\nThe object at path ID 1 of 'none' is kept as read.",
                  "A script behaviour has a different serialization layout when loading. (Read 8 bytes but expected 12 "
                  "bytes)\nDid you #ifdef ORVEX_EDITOR a section of your serialized properties in any of your "
                  "scripts?\nThe object at path ID 2 of 'none' is kept as read."}));
}

TEST_F(SerializedFileTest, BuiltinResourcesObjectsGetEveryObjectFlag)
{
    SerializedFile file;
    ASSERT_TRUE(Open(file, SerializedFileSpec().Write(), SerializedFile::kBuiltinResourcesFile));
    SerializedFileProbe* probe = ReadProbe(file, 1);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetObjectFlags(), kHideFlagsAll);
    EXPECT_EQ(probe->first, 10);
}

TEST_F(SerializedFileTest, BigEndianObjectsAreReportedOnceAndLeftUnread)
{
    SerializedFileSpec spec;
    spec.options.bigEndian = true;
    spec.options.longPathIDs = true;
    SerializedFile file;
    ASSERT_TRUE(Open(file, spec.Write()));
    // Opening a big-endian file is no error in itself; the message comes with the first object
    // read.
    EXPECT_TRUE(Logged().empty());

    for (int pathID : {1, 2})
    {
        SerializedFileProbe* probe = ReadProbe(file, pathID);
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->reads, 0);
        EXPECT_EQ(probe->first, -1);
        EXPECT_TRUE(probe->IsPersistent());
    }
    // Two objects were read but one message is expected, so the report is made once per file and
    // not once per object.
    EXPECT_EQ(Logged(), std::vector<std::string>{kBigEndianUnread});
}

// Streams ---------------------------------------------------------------------------------

TEST_F(SerializedFileTest, MemoryFileAtABasePositionAcrossBlocks)
{
    // The header straddles the first block boundary and the objects lie in the second block.
    const size_t base = kSerializedMemoryBlockSize - 10;
    std::vector<uint8_t> before = SerializedFileSpec().Write();
    SerializedFile file;
    ASSERT_TRUE(Open(file, before, 0, base));
    SerializedFileProbe* probe = ReadProbe(file, 2);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->first, 20);
    EXPECT_EQ(probe->second, 21);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(SerializedFileTest, FileOnDiskReadsThroughTheBlockCacheWithItsImages)
{
    // The process ID in the folder name keeps test processes that run at the same time from
    // deleting each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvex-serialized-file-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "sharedassets0.assets").string();
    {
        SerializedFileSpec spec;
        // Larger than the two cached 7168-byte blocks together.
        spec.objects.push_back({3, kProbeClassID, 0, false, std::vector<uint8_t>(20000, 0)});
        spec.objects.push_back({4, kProbeClassID, 0, false, ProbeBytes(40, 41)});
        const std::vector<uint8_t> bytes = spec.Write();
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the file is opened below.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::ofstream(path + ".res", std::ios::binary) << "image";
    }
    ResourceImage image(path + ".res", false);
    // Only the second of the three slots is filled. The probe selects kResourceImageMain while it
    // is read and must get exactly this pointer.
    ResourceImage* images[3] = {nullptr, &image, nullptr};
    {
        // The inner scope destroys the SerializedFile before the folder is removed.
        SerializedFile file;
        ASSERT_TRUE(file.OpenFromFile(path, images, 7168, 2, 0, 0));
        EXPECT_FALSE(file.IsMemoryLoaded());
        EXPECT_EQ(file.GetPathName(), path);
        // The order jumps ahead to object 4, listed behind the 20000-byte object 3, and then back
        // to 2, so the two-block cache has to load data again. Object 3 is left out because its
        // fields are zero and don't follow the pathID * 10 pattern.
        for (int pathID : {1, 4, 2})
        {
            SerializedFileProbe* probe = ReadProbe(file, pathID);
            ASSERT_NE(probe, nullptr);
            EXPECT_EQ(probe->first, pathID * 10);
            EXPECT_EQ(probe->imageSeen, &image);
        }
    }
    std::filesystem::remove_all(folder);
}
