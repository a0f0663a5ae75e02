/*
 * Parses short documents and checks what a path query on the resulting tree yields. Most rules are
 * rows of one table that share a single test body. Separate tests cover lists, typed queries,
 * elements left open and failing input. A path alternates element names and indices, so "a>0>@x"
 * takes the list of "a" elements, its first node, then that node's attribute x. The last parser
 * test swaps the Parse body through a hook slot, and the list test works without a parser.
 */
#include "foundation/XMLParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/DelegateBridge.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Errors.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace XmlParser {
namespace {

// A rule of the reader: after parsing `xml`, `path` leads to `expected` (text), to true, or to nothing.
struct RuleCase {
    const char* name;
    const char* xml;
    const char* path;
    std::variant<std::monostate, std::string, bool> expected;
};

class XMLParserRuleTest : public testing::TestWithParam<RuleCase> {};

// The variant's alternative decides the check, so an empty string and nothing are different
// results: "<a flag></a>" must give text of length 0, while an unknown name must give monostate.
TEST_P(XMLParserRuleTest, PathLeadsToExpectedValue) {
    const RuleCase& c = GetParam();
    const auto root = XMLParser().Parse(c.xml);
    const XMLObject value = root->GetObject(c.path);
    if (const auto* text = std::get_if<std::string>(&c.expected)) {
        // The assertion stops the test here, because std::get on another alternative would throw
        // and hide which one was held.
        ASSERT_TRUE(std::holds_alternative<std::string>(value)) << "index " << value.index();
        EXPECT_EQ(std::get<std::string>(value), *text);
    } else if (std::holds_alternative<bool>(c.expected)) {
        ASSERT_TRUE(std::holds_alternative<bool>(value)) << "index " << value.index();
        EXPECT_TRUE(std::get<bool>(value));
    } else {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(value)) << "index " << value.index();
    }
}

// Attribute keys carry "@", and "_text" and "_name" are keys of the node itself. In "<a>one<b
// x="1" />two</a>" the child interrupts the text, yet "a>0>_text" gives "onetwo". The first field
// becomes part of the test name, so it must be unique and hold only characters GoogleTest accepts
// there.
INSTANTIATE_TEST_SUITE_P(
    Rules, XMLParserRuleTest,
    testing::Values(
        RuleCase{"DoubleQuotedAttribute", R"(<a x="1" y='two'></a>)", "a>0>@x", std::string("1")},
        RuleCase{"ApostropheQuotedAttribute", R"(<a x="1" y='two'></a>)", "a>0>@y", std::string("two")},
        RuleCase{"EitherQuoteCloses", R"(<a x="it's"></a>)", "a>0>@x", std::string("it")},
        RuleCase{"QuotedValueKeepsSpecialCharacters", R"(<a x="p/q > r"/>)", "a>0>@x",
                 std::string("p/q > r")},
        RuleCase{"ValuelessAttributeBeforeSlashGtIsTrue", "<a flag/>", "a>0>@flag", true},
        RuleCase{"ValuelessAttributeBeforeGtIsEmptyText", "<a flag></a>", "a>0>@flag", std::string()},
        RuleCase{"UnquotedValueIsEmptyText", "<a x=5 y=\"6\"></a>", "a>0>@x", std::string()},
        RuleCase{"AttributeAfterUnquotedValueIsRead", "<a x=5 y=\"6\"></a>", "a>0>@y", std::string("6")},
        RuleCase{"TextOfElement", "<a>hello world</a>", "a>0>_text", std::string("hello world")},
        RuleCase{"TextAroundSelfClosedChildIsJoined", "<a>one<b x=\"1\" />two</a>", "a>0>_text",
                 std::string("onetwo")},
        RuleCase{"ChildTextStaysInChild", "<a>x<b>inner</b>y</a>", "a>0>b>0>_text", std::string("inner")},
        RuleCase{"BlanksAndLineBreaksAreKept", "<a>\n  t \n</a>", "a>0>_text", std::string("\n  t \n")},
        RuleCase{"ShortSelfClosingForm", "<r><a/>after</r>", "r>0>_text", std::string("after")},
        RuleCase{"ShortSelfClosingFormHasNoChildren", "<r><a/><b/></r>", "r>0>a>0>b", std::monostate{}},
        RuleCase{"ShortFormSiblingIsChildOfParent", "<r><a/><b/></r>", "r>0>b>0>_name", std::string("b")},
        RuleCase{"CommentLeavesNoTrace", "<a>x<!-- <b>y</b> -->z</a>", "a>0>_text", std::string("xz")},
        RuleCase{"CommentHidesElements", "<a><!-- <b></b> --></a>", "a>0>b", std::monostate{}},
        RuleCase{"HeaderLeavesNoTrace", "<?xml version=\"1.0\"?><a>t</a>", "a>0>_text", std::string("t")},
        RuleCase{"CDataKeepsAngleBrackets", "<a>x<![CDATA[<b>&]]>y</a>", "a>0>_text", std::string("x<b>&y")},
        RuleCase{"ClosingNamesAreNotMatched", "<a><b></c>t</a>", "a>0>_text", std::string("t")},
        RuleCase{"TabIsPartOfName", "<a\tx=\"1\"></a\tx=\"1\">", "a\tx=\"1\">0>_name",
                 std::string("a\tx=\"1\"")},
        RuleCase{"TopLevelTextGoesToRoot", "lead<a/>", "_text", std::string("lead")},
        RuleCase{"TextAfterLastTagIsDropped", "<a></a>tail", "_text", std::string()},
        RuleCase{"PathStopsAtText", "<a x=\"1\"></a>", "a>0>@x>more>parts", std::string("1")},
        RuleCase{"UnknownFirstPartIsEmpty", "<a x=\"1\"></a>", "b>0>@x", std::monostate{}},
        RuleCase{"EmptyContentHasEmptyRootText", "", "_text", std::string()}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The Other element between the two AssetBundle elements does not enter their list or shift their
// indices: "a" stays at 0 and "b" at 1.
TEST(XMLParserTest, ChildrenOfOneNameAreListedInDocumentOrder) {
    const auto root = XMLParser().Parse(
        "<AssetBundles><AssetBundle fileName=\"a\"/><Other/><AssetBundle fileName=\"b\" /></AssetBundles>");
    const auto list = root->GetNodeList("AssetBundles>0>AssetBundle");
    // Both assertions guard the calls to At below, which need a list with two entries.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2u);
    EXPECT_EQ(list->At(0)->GetValue("@fileName"), std::optional<std::string>("a"));
    EXPECT_EQ(list->At(1)->GetValue("@fileName"), std::optional<std::string>("b"));
    // A name that occurs once still leads to a list, here with Count 1.
    EXPECT_EQ(root->GetNodeList("AssetBundles")->Count(), 1u);
}

// Each typed query answers with null or nullopt when the path leads to another kind of value; it
// does not convert or throw.
TEST(XMLParserTest, TypedQueriesReturnOnlyTheirKind) {
    const auto root = XMLParser().Parse("<a x=\"v\"><b/></a>");
    const auto node = root->GetNode("a>0");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetValue("_name"), std::optional<std::string>("a"));
    // Both routes must give the same node object, since this compares pointers and not contents.
    EXPECT_EQ(root->GetNodeList("a")->At(0), node);
    EXPECT_EQ(root->GetValue("a>0>@x"), std::optional<std::string>("v"));

    EXPECT_EQ(root->GetNode("a"), nullptr);          // a list, not a node
    EXPECT_EQ(root->GetNodeList("a>0"), nullptr);    // a node, not a list
    EXPECT_EQ(root->GetValue("a>0"), std::nullopt);  // a node, not a text
    EXPECT_EQ(root->GetNode("missing"), nullptr);
    // The root is no element, so it has no "_name", though it does hold "_text".
    EXPECT_FALSE(root->Contains("_name"));
}

// Missing closing tags are no error. The trailing "text" has no tag after it, so b keeps an empty
// "_text", just as text after the last tag is dropped at the top level.
TEST(XMLParserTest, ElementsLeftOpenStayInTree) {
    const auto root = XMLParser().Parse("<a><b>text");
    EXPECT_NE(root->GetNode("a>0>b>0"), nullptr);
    EXPECT_EQ(root->GetValue("a>0>b>0>_text"), std::optional<std::string>(""));
}

TEST(XMLParserTest, ClosingTagWithNothingOpenFailsTheParse) {
    EXPECT_THROW(XMLParser().Parse("</a>"), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(XMLParser().Parse("<a></a></b>"), Runtime::IndexOutOfRangeException);
    // The self-closed a is already closed, so "</b y/>" finds nothing open. Its ending in "/>"
    // does not turn it into an element.
    EXPECT_THROW(XMLParser().Parse("<a x=\"1\"/></b y/>"), Runtime::IndexOutOfRangeException);
}

// An index that is not a number, including the empty part after "a>", is a format error. A number
// outside the list is a range error: with one element, 1 and -1 both fail. Blanks around the digit
// are accepted.
TEST(XMLParserTest, BadIndexInPathRaises) {
    const auto root = XMLParser().Parse("<a></a>");
    EXPECT_THROW(root->GetObject("a>x"), Runtime::FormatException);
    EXPECT_THROW(root->GetObject("a>"), Runtime::FormatException);
    EXPECT_THROW(root->GetObject("a>1"), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(root->GetObject("a>-1"), Runtime::IndexOutOfRangeException);
    EXPECT_NE(root->GetNode("a> 0 "), nullptr);
}

TEST(XMLParserTest, InstalledReplacementTakesOverParse) {
    ASSERT_NE(IL::HookSlot::Find("XmlParser.XMLParser", "_c__Hotfix_ctor"), nullptr);
    const auto replaced = std::make_shared<XMLNode>();
    std::string seen;
    XMLParser parser;
    std::shared_ptr<XMLNode> result;
    {
        // The replacement lives only as long as this block, so the parse after it runs the
        // method's own body again and builds a different node.
        const HookTesting::ScopedReplacement parse("XmlParser.XMLParser", "__Hotfix_Parse",
                                                   [&](std::span<Runtime::Value> args) {
                                                       // The text handed to Parse arrives as the second
                                                       // argument; the result must be boxed as the shared
                                                       // pointer type that Parse returns.
                                                       seen = args[1].ToString();
                                                       return Runtime::Value::Box(replaced);
                                                   });
        result = parser.Parse("<a/>");
    }
    EXPECT_EQ(result, replaced);
    EXPECT_EQ(seen, "<a/>");
    EXPECT_NE(parser.Parse("<a/>"), replaced);
}

// Push returns the new count, so the first call gives 1. Pop hands back the last entry first, and
// on an empty list it throws.
TEST(XMLNodeListTest, PushCountsAndPopTakesTheLast) {
    XMLNodeList list;
    const auto first = std::make_shared<XMLNode>();
    const auto second = std::make_shared<XMLNode>();
    EXPECT_EQ(list.Push(first), 1);
    EXPECT_EQ(list.Push(second), 2);
    EXPECT_EQ(list.Pop(), second);
    EXPECT_EQ(list.Pop(), first);
    EXPECT_THROW(list.Pop(), Runtime::IndexOutOfRangeException);
}

}  // namespace
}  // namespace XmlParser
