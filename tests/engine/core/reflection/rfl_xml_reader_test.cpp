#include "engine/core/reflection/rfl_xml_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/reflection/rfl_object_holder.h"
#include "tests/engine/core/reflection/rfl_test_support.h"

namespace rk::fnd::test {
namespace {

class RflXmlReaderTest : public RflRegistryTest {
protected:
    void TearDown() override {
        if (holder != nullptr) {
            delete holder;
            holder = nullptr;
        }
        RflRegistryTest::TearDown();
    }

    // Reads from a copy that is destroyed right away, as a caller's file buffer would be.
    RflObjectHolder* Read(const std::string& xml) {
        std::string* buffer = new std::string(xml);
        RflObjectHolder* read = RflReadObjectFromXml(buffer->data(), buffer->size(), &heap, &result);
        std::memset(buffer->data(), 'Z', buffer->size());
        delete buffer;
        return read;
    }
    TestItem* ReadItem(const std::string& params) {
        holder = Read("<rkdata><object class=\"TestItem\" name=\"root\">" + params +
                      "</object></rkdata>");
        return holder != nullptr ? static_cast<TestItem*>(holder->GetObject()) : nullptr;
    }
    TestNode* ReadNodes(const std::string& objects) {
        holder = Read("<rkdata>" + objects + "</rkdata>");
        return holder != nullptr ? static_cast<TestNode*>(holder->GetObject()) : nullptr;
    }

    RflXmlResult result;
    RflObjectHolder* holder = nullptr;
};

TEST_F(RflXmlReaderTest, ReadsEveryKindOfParameterOverTheDefaults) {
    TestItem* item = ReadItem(
        "<param name=\"id\">-12</param>"
        "<param name=\"kind\">KIND_SLOW</param>"
        "<param name=\"small\">-0x10</param>"
        "<param name=\"word\">0177</param>"
        "<param name=\"big\">4294967295</param>"
        "<param name=\"ratio\">0.75</param>"
        "<param name=\"enabled\">true</param>"
        "<param name=\"offset\">(1.5 2.5 3.5)</param>"
        "<param name=\"position\">( 4, 5, 6 )</param>"
        "<param name=\"tint\">(16 32 48 64)</param>"
        "<param name=\"title\">Hello</param>"
        "<param name=\"wide\">-9000000000</param>"
        "<param name=\"uwide\">18446744073709551615</param>"
        "<param name=\"objectId\">0x1234</param>"
        "<param name=\"color\">(0.1 0.2 0.3 0.4)</param>"
        "<param name=\"corner\"><object><param name=\"x\">9</param>"
        "<param name=\"label\">corner</param></object></param>");
    ASSERT_NE(item, nullptr) << result.detail;
    EXPECT_EQ(result.status, RflXmlStatus::kOk);
    EXPECT_EQ(item->base.id, -12);
    EXPECT_EQ(item->base.kind, kKindSlow);
    EXPECT_EQ(item->small, -16);
    EXPECT_EQ(item->word, 0177);
    EXPECT_EQ(item->big, 4294967295u);
    EXPECT_EQ(item->ratio, 0.75f);
    EXPECT_TRUE(item->enabled);
    EXPECT_EQ(item->offset.z, 3.5f);
    EXPECT_EQ(item->offset.w, 0.0f) << "the fourth float of a vector3 is not in the text";
    EXPECT_EQ(item->position[2], 6.0f);
    const uint8_t reversed[4] = {64, 48, 32, 16};
    EXPECT_EQ(std::memcmp(item->tint.bytes, reversed, 4), 0);
    EXPECT_STREQ(item->title.GetCString(), "Hello");
    EXPECT_EQ(item->wide, -9000000000ll);
    EXPECT_EQ(item->uwide, ~uint64_t{0});
    EXPECT_EQ(item->objectId, 0x1234u);
    EXPECT_EQ(item->color.w, 0.4f);
    EXPECT_EQ(item->corner.x, 9.0f);
    EXPECT_EQ(item->corner.y, -2.0f) << "members the document leaves out keep their default";
    EXPECT_STREQ(item->corner.label.GetCString(), "corner");
    EXPECT_EQ(item->counts[1], 11);
    EXPECT_STREQ(item->label, "default");
}

TEST_F(RflXmlReaderTest, OnlyAnRkdataRootIsRead) {
    for (const char* xml : {"<data><object class=\"TestItem\" name=\"a\"/></data>",
                            "<RKDATA><object class=\"TestItem\" name=\"a\"/></RKDATA>",
                            "<?xml version=\"1.0\"?><rkdatax><object class=\"TestItem\"/></rkdatax>"}) {
        EXPECT_EQ(Read(xml), nullptr) << xml;
        EXPECT_EQ(result.status, RflXmlStatus::kNoRoot) << xml;
    }
    holder = Read("<?xml version=\"1.0\"?><rkdata><object class=\"TestItem\"/></rkdata>");
    EXPECT_NE(holder, nullptr);
}

TEST_F(RflXmlReaderTest, BadDocumentsAreRefusedWithTheirReason) {
    EXPECT_EQ(Read(""), nullptr);
    EXPECT_EQ(result.status, RflXmlStatus::kEmpty);

    EXPECT_EQ(Read("<rkdata>\n<object class=\"TestItem\">\n<param name=\"id\">1</object>"),
              nullptr);
    EXPECT_EQ(result.status, RflXmlStatus::kMalformed);
    EXPECT_GT(result.line, 0);
    EXPECT_NE(result.detail[0], '\0');

    EXPECT_EQ(Read("<rkdata><object class=\"Nobody\" name=\"x\"/></rkdata>"), nullptr);
    EXPECT_EQ(result.status, RflXmlStatus::kNoKnownClass);
    EXPECT_STREQ(RflXmlStatusText(result.status), "no object of a known class");

    EXPECT_EQ(RflReadObjectFromXml(nullptr, 10, &heap, &result), nullptr);
    EXPECT_EQ(result.status, RflXmlStatus::kEmpty);
}

TEST_F(RflXmlReaderTest, TheFirstObjectOfARegisteredClassIsTheRoot) {
    TestNode* node = ReadNodes(
        "<object class=\"Unknown\" name=\"u\"><param name=\"value\">1</param></object>"
        "<object name=\"noclass\"/>"
        "<object class=\"TestNode\" name=\"n\"><param name=\"value\">2</param></object>"
        "<object class=\"TestNode\" name=\"m\"><param name=\"value\">3</param></object>");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->value, 2);
    EXPECT_EQ(holder->GetRecord(), &TestNodeRecord());
}

TEST_F(RflXmlReaderTest, ParamsAfterTheFirstAreReadWhateverTheirElementName) {
    TestItem* item = ReadItem(
        "<other name=\"id\">5</other>"
        "<param name=\"small\">3</param>"
        "<anything name=\"word\">4</anything>"
        "<param>no name</param>"
        "<param name=\"nosuchmember\">1</param>");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->base.id, 7) << "elements before the first param are not params";
    EXPECT_EQ(item->small, 3);
    EXPECT_EQ(item->word, 4);
}

TEST_F(RflXmlReaderTest, FixedArraysTakeCountedValuesAndClampToTheLast) {
    TestItem* item = ReadItem(
        "<param name=\"counts\" numelements=\"4\">1 2 3 4</param>"
        "<param name=\"modes\" numelements=\"2\">KIND_NONE, KIND_FAST</param>");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->counts[0], 1);
    EXPECT_EQ(item->counts[1], 2);
    EXPECT_EQ(item->counts[2], 4) << "values past the end land on the last element";
    EXPECT_EQ(item->modes[0], kKindNone);
    EXPECT_EQ(item->modes[1], kKindFast);
}

TEST_F(RflXmlReaderTest, ValuesBeyondTheTextAreNotWritten) {
    TestItem* item = ReadItem(
        "<param name=\"counts\" numelements=\"3\">-5</param>"
        "<param name=\"ratio\" numelements=\"100000\">oops</param>"
        "<param name=\"id\"></param>");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->counts[0], -5);
    EXPECT_EQ(item->counts[1], 11);
    EXPECT_EQ(item->ratio, 0.0f) << "a malformed number reads as the C parser's 0";
    EXPECT_EQ(item->base.id, 7);
}

TEST_F(RflXmlReaderTest, EnumsTakeNamesOrAWholeNumber) {
    TestItem* item = ReadItem(
        "<param name=\"kind\">7</param>"
        "<param name=\"modes\" numelements=\"2\">5x</param>");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->base.kind, 7);
    EXPECT_EQ(item->modes[0], kKindSlow) << "a text that is not wholly a number is ignored";
}

TEST_F(RflXmlReaderTest, BoolsFlagsAndTheValueSet) {
    TestItem* item = ReadItem(
        "<param name=\"enabled\">false</param>"
        "<param name=\"ids\" numelements=\"6\">3 5\t3\n9 x 11</param>");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->enabled);
    ASSERT_EQ(item->ids.count, 3u) << "each value once, up to the first token that is no number";
    EXPECT_EQ(item->ids.data[0], 3u);
    EXPECT_EQ(item->ids.data[1], 5u);
    EXPECT_EQ(item->ids.data[2], 9u);
}

TEST_F(RflXmlReaderTest, CStringTextsOutliveTheDocument) {
    TestItem* item = ReadItem(
        "<param name=\"label\">line one\n\tline two</param>"
        "<param name=\"labels\" numelements=\"2\">\nleft\tright</param>");
    ASSERT_NE(item, nullptr);
    // The document and the caller's buffer are gone; the texts are the holder's.
    EXPECT_STREQ(item->label, "line one\n\tline two");
    EXPECT_STREQ(item->labels[0], "left");
    EXPECT_STREQ(item->labels[1], "right");
}

TEST_F(RflXmlReaderTest, CountedTextsSplitAtTabsAndEmptyTokensClear) {
    TestItem* item = ReadItem(
        "<param name=\"labels\" numelements=\"2\">\tsecond</param>"
        "<param name=\"title\"></param>"
        "<param name=\"names\" numelements=\"3\">a\t\tc\td</param>");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->labels[0], nullptr);
    EXPECT_STREQ(item->labels[1], "second");
    EXPECT_EQ(item->title.GetRawText(), nullptr) << "a string without text is cleared";
    ASSERT_EQ(item->names.Count(), 3u);
    EXPECT_STREQ(item->names[0], "a");
    EXPECT_EQ(item->names[1], nullptr);
    EXPECT_STREQ(item->names[2], "c");
}

TEST_F(RflXmlReaderTest, DynamicArraysAreResizedToTheCount) {
    TestItem* item = ReadItem(
        "<param name=\"numbers\" numelements=\"4\">10 0x14 030</param>"
        "<param name=\"points\" numelements=\"2\">"
        "<object><param name=\"x\">1</param></object>"
        "<object><param name=\"label\">two</param></object></param>");
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->numbers.Count(), 4u);
    EXPECT_EQ(item->numbers[1], 20u);
    EXPECT_EQ(item->numbers[2], 24u);
    EXPECT_EQ(item->numbers[3], 0u);
    ASSERT_EQ(item->points.Count(), 2u);
    EXPECT_EQ(item->points[0].x, 1.0f);
    EXPECT_EQ(item->points[1].x, 1.5f);
    EXPECT_STREQ(item->points[1].label.GetCString(), "two");
    EXPECT_EQ(Counters().pointsFinished, 2);
}

TEST_F(RflXmlReaderTest, StructChildrenPastADynamicArraysCountAreIgnored) {
    TestItem* item = ReadItem(
        "<param name=\"points\" numelements=\"1\">"
        "<object><param name=\"x\">1</param></object>"
        "<object><param name=\"x\">2</param></object>"
        "<object><param name=\"label\">three</param></object></param>"
        "<param name=\"corners\">"
        "<object><param name=\"x\">5</param></object>"
        "<object><param name=\"x\">6</param></object>"
        "<object><param name=\"x\">7</param></object></param>");
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->points.Count(), 1u);
    EXPECT_EQ(item->points[0].x, 1.0f);
    EXPECT_EQ(item->corners[0].x, 5.0f);
    EXPECT_EQ(item->corners[1].x, 7.0f) << "a fixed array clamps to its last element";
}

struct BadCountCase {
    const char* count;
};
class RflXmlBadCountTest : public RflXmlReaderTest,
                           public ::testing::WithParamInterface<BadCountCase> {};

TEST_P(RflXmlBadCountTest, RefusesTheDocumentAndGivesEverythingBack) {
    const std::string xml =
        "<rkdata><object class=\"TestNode\" name=\"root\"><param name=\"next\">ptr00000000</param>"
        "</object><object class=\"TestNode\" name=\"ptr00000000\">"
        "<param name=\"name\">owned text</param>"
        "<param name=\"value\" numelements=\"" + std::string(GetParam().count) +
        "\">1</param></object></rkdata>";
    EXPECT_EQ(Read(xml), nullptr);
    EXPECT_EQ(result.status, RflXmlStatus::kBadCount);
    EXPECT_NE(std::strstr(result.detail, "value"), nullptr) << result.detail;
    EXPECT_EQ(Counters().nodesDestroyed, 2) << "the root and the object made for the pointer";
}

INSTANTIATE_TEST_SUITE_P(Table, RflXmlBadCountTest,
                         ::testing::Values(BadCountCase{"-1"}, BadCountCase{"4294967296"},
                                           BadCountCase{"0x80000000"}, BadCountCase{"abc"},
                                           BadCountCase{"3 apples"},
                                           BadCountCase{"99999999999999999999999"}));

TEST_F(RflXmlReaderTest, AHugeDynamicArrayIsRefusedNotOverrun) {
    EXPECT_EQ(ReadItem("<param name=\"numbers\" numelements=\"2147483647\">1 2 3</param>"),
              nullptr);
    EXPECT_EQ(result.status, RflXmlStatus::kOutOfMemory);
    EXPECT_EQ(Counters().itemsDestroyed, 1);
}

TEST_F(RflXmlReaderTest, APointerNamedTwiceIsMadeOnce) {
    TestNode* root = ReadNodes(
        "<object class=\"TestNode\" name=\"root\">"
        "<param name=\"next\">ptr00000000</param></object>"
        "<object class=\"TestNode\" name=\"ptr00000000\">"
        "<param name=\"name\">shared</param>"
        "<param name=\"next\">ptr00000000</param></object>");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->next, nullptr);
    EXPECT_STREQ(root->next->name, "shared");
    EXPECT_EQ(root->next->next, root->next);
    EXPECT_EQ(holder->GetReferencedObjectCount(), 1u);
}

TEST_F(RflXmlReaderTest, PointerCyclesEndAtObjectsAlreadyMade) {
    TestNode* root = ReadNodes(
        "<object class=\"TestNode\" name=\"root\"><param name=\"next\">ptr00000000</param>"
        "</object>"
        "<object class=\"TestNode\" name=\"ptr00000000\"><param name=\"value\">10</param>"
        "<param name=\"next\">ptr00000001</param></object>"
        "<object class=\"TestNode\" name=\"ptr00000001\"><param name=\"value\">11</param>"
        "<param name=\"next\">ptr00000000</param></object>");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->next, nullptr);
    EXPECT_EQ(root->next->value, 10);
    EXPECT_EQ(root->next->next->value, 11);
    EXPECT_EQ(root->next->next->next, root->next);
    EXPECT_EQ(holder->GetReferencedObjectCount(), 2u);
}

TEST_F(RflXmlReaderTest, PointersResolveByTheNamedObjectWhateverTheOrderOfMaking) {
    // The first object made is named ptr00000001; a later reference to ptr00000000 still
    // means the object of that name, and a cycle through the two ends.
    TestNode* root = ReadNodes(
        "<object class=\"TestNode\" name=\"root\"><param name=\"next\">ptr00000001</param>"
        "</object>"
        "<object class=\"TestNode\" name=\"ptr00000000\"><param name=\"value\">20</param>"
        "<param name=\"next\">ptr00000001</param></object>"
        "<object class=\"TestNode\" name=\"ptr00000001\"><param name=\"value\">21</param>"
        "<param name=\"next\">ptr00000000</param></object>");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->next, nullptr);
    EXPECT_EQ(root->next->value, 21);
    ASSERT_NE(root->next->next, nullptr);
    EXPECT_EQ(root->next->next->value, 20);
    EXPECT_EQ(root->next->next->next, root->next);
}

TEST_F(RflXmlReaderTest, APointerToTheRootMakesOneCopyOfIt) {
    TestNode* root = ReadNodes(
        "<object class=\"TestNode\" name=\"self\"><param name=\"value\">4</param>"
        "<param name=\"next\">self</param></object>");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->next, nullptr);
    EXPECT_NE(root->next, root);
    EXPECT_EQ(root->next->value, 4);
    EXPECT_EQ(root->next->next, root->next);
}

TEST_F(RflXmlReaderTest, APointerOnlyTakesAnObjectOfItsDeclaredClass) {
    TestNode* root = ReadNodes(
        "<object class=\"TestNode\" name=\"root\">"
        "<param name=\"next\">item</param>"
        "<param name=\"other\">node</param></object>"
        "<object class=\"TestItem\" name=\"item\"/>"
        "<object class=\"TestNode\" name=\"node\"/>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->next, nullptr) << "a TestItem is no TestNode";
    EXPECT_EQ(root->other, nullptr) << "a TestNode is no TestBase";

    delete holder;
    root = ReadNodes(
        "<object class=\"TestNode\" name=\"root\"><param name=\"other\">item</param></object>"
        "<object class=\"TestItem\" name=\"item\"><param name=\"id\">3</param></object>");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->other, nullptr) << "a TestItem is a TestBase";
    EXPECT_EQ(root->other->id, 3);
}

TEST_F(RflXmlReaderTest, UnknownPointerNamesStoreNull) {
    TestNode* root = ReadNodes(
        "<object class=\"TestNode\" name=\"root\"><param name=\"next\">missing</param>"
        "<param name=\"other\"></param></object>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->next, nullptr);
    EXPECT_EQ(root->other, nullptr);
}

TEST_F(RflXmlReaderTest, PointerChainsDeeperThanTheLimitAreRefused) {
    const uint32_t depth = kRflXmlMaxPointerDepth + 1;
    std::string xml = "<object class=\"TestNode\" name=\"root\"><param name=\"next\">n0</param></object>";
    for (uint32_t i = 0; i < depth; ++i) {
        xml += "<object class=\"TestNode\" name=\"n" + std::to_string(i) +
               "\"><param name=\"next\">n" + std::to_string(i + 1) + "</param></object>";
    }
    EXPECT_EQ(ReadNodes(xml), nullptr);
    EXPECT_EQ(result.status, RflXmlStatus::kTooDeep);
    EXPECT_EQ(Counters().nodesDestroyed, static_cast<int>(kRflXmlMaxPointerDepth) + 1);

    Counters() = {};
    std::string shallow = "<object class=\"TestNode\" name=\"root\"><param name=\"next\">n0</param></object>";
    for (uint32_t i = 0; i < kRflXmlMaxPointerDepth; ++i) {
        shallow += "<object class=\"TestNode\" name=\"n" + std::to_string(i) + "\"" +
                   (i + 1 < kRflXmlMaxPointerDepth
                        ? "><param name=\"next\">n" + std::to_string(i + 1) + "</param></object>"
                        : "/>");
    }
    ASSERT_NE(ReadNodes(shallow), nullptr) << result.detail;
    EXPECT_EQ(holder->GetReferencedObjectCount(), kRflXmlMaxPointerDepth);
}

// Any one allocation of the read may fail: the read then yields null and gives back
// everything it had made; a read that succeeds has every value.
TEST_F(RflXmlReaderTest, AFailedAllocationAnywhereLosesNothing) {
    const std::string xml =
        "<rkdata><object class=\"TestNode\" name=\"root\">"
        "<param name=\"name\">root name</param><param name=\"next\">ptr00000000</param>"
        "<param name=\"other\">item</param></object>"
        "<object class=\"TestNode\" name=\"ptr00000000\"><param name=\"name\">child</param>"
        "</object>"
        "<object class=\"TestItem\" name=\"item\">"
        "<param name=\"numbers\" numelements=\"3\">1 2 3</param>"
        "<param name=\"ids\" numelements=\"8\">1 2 3 4 5 6 7 8</param>"
        "<param name=\"points\" numelements=\"2\"><object><param name=\"label\">x</param>"
        "</object></param>"
        "<param name=\"title\">new title</param>"
        "<param name=\"labels\" numelements=\"2\">a\tb</param></object></rkdata>";
    const uint64_t baseline = heap.LiveBlocks();
    int failures = 0;
    for (int64_t n = 1; n <= 64; ++n) {
        const uint64_t refusedRequest = heap.Requests() + static_cast<uint64_t>(n);
        heap.RefuseRequest(refusedRequest);
        holder = Read(xml);
        const bool refused = heap.Requests() >= refusedRequest;
        heap.RefuseRequest(0);
        if (holder == nullptr) {
            ++failures;
            EXPECT_TRUE(refused);
            EXPECT_EQ(result.status, RflXmlStatus::kOutOfMemory) << n;
            EXPECT_EQ(heap.LiveBlocks(), baseline) << "after refusing allocation " << n;
            continue;
        }
        auto* root = static_cast<TestNode*>(holder->GetObject());
        EXPECT_STREQ(root->name, "root name");
        ASSERT_NE(root->next, nullptr) << n;
        EXPECT_STREQ(root->next->name, "child");
        ASSERT_NE(root->other, nullptr) << n;
        const auto* item = reinterpret_cast<const TestItem*>(root->other);
        EXPECT_EQ(item->ids.count, 8u) << n;
        EXPECT_EQ(item->numbers.Count(), 3u) << n;
        ASSERT_EQ(item->points.Count(), 2u) << n;
        EXPECT_STREQ(item->points[0].label.GetCString(), "x") << n;
        EXPECT_STREQ(item->title.GetCString(), "new title") << n;
        EXPECT_STREQ(item->labels[1], "b") << n;
        delete holder;
        holder = nullptr;
        if (!refused) {
            break;  // every allocation of the read has had its turn
        }
    }
    EXPECT_GT(failures, 5);
}

TEST_F(RflXmlReaderTest, TheHolderIsCountedAndReleasesEverythingItHolds) {
    TestNode* root = ReadNodes(
        "<object class=\"TestNode\" name=\"root\"><param name=\"name\">n</param>"
        "<param name=\"next\">a</param></object>"
        "<object class=\"TestNode\" name=\"a\"><param name=\"name\">a</param></object>");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(holder->IsCounted());
    EXPECT_EQ(holder->GetAllocator(), &heap);
    EXPECT_EQ(holder->GetClassRegistry(), RflClassRegistry::GetInstance());
    holder->AddRef();
    holder->Release();
    holder = nullptr;
    EXPECT_EQ(Counters().nodesDestroyed, 2);
}

}  // namespace
}  // namespace rk::fnd::test
