/*
 * Tests SettingsDocument, which loads VirtualBox settings bytes into a pugixml tree and saves them
 * back byte for byte, along with the free helpers that read, set, add and remove elements and
 * attributes. Round trips cover the real fixtures, hand-written markup and UTF-16 and UTF-32 in
 * both byte orders. Further tests check that edits keep the file's quoting, indentation, line ends
 * and namespace prefix. They also check that removing added elements restores the original text,
 * and that DocumentsDiffer compares structure and attribute values.
 */
#include <gtest/gtest.h>

#include "vbox/settings_document.h"
#include "vbox_test_kit.h"

namespace kelvane::testing {
namespace {

const char* const kFixtures[] = {
    "ide-dvd-1.12.vbox",     "no-controllers-1.13.vbox", "sata-disk-1.14.vbox",
    "differencing-1.14.vbox", "empty-controller-1.15.vbox", "saved-state-1.15.vbox",
    "no-media-1.16.vbox",    "earlier-start-1.16.vbox",  "dvd-only-1.17.vbox",
    "two-controllers-1.18.vbox", "platform-1.20.vbox",       "hand-quoted-1.16.vbox",
    "empty-registry-1.16.vbox",  "empty-disks-1.15.vbox",
};

// On a parse failure the current test fails with the parser's error shown, and whatever document
// pointer there is gets returned.
std::unique_ptr<SettingsDocument> Load(const std::string& text) {
  const std::vector<std::uint8_t> bytes = AsBytes(text);
  SettingsDocument::LoadResult loaded = SettingsDocument::Load(bytes);
  EXPECT_TRUE(loaded.document) << std::string(loaded.error.begin(), loaded.error.end());
  return std::move(loaded.document);
}

std::string Saved(const SettingsDocument& document) { return AsText(document.Save()); }

TEST(SettingsDocument, WrittenBackByteForByte) {
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    // Each fixture must save to exactly the bytes it was read from.
    const std::vector<std::uint8_t> bytes = ReadTestFile(std::string("fixtures/") + name);
    const auto loaded = SettingsDocument::Load(bytes);
    ASSERT_TRUE(loaded.document);
    EXPECT_EQ(loaded.document->Save(), bytes);
  }
  // What a hand-edited or foreign-written file may hold is kept as well.
  const std::string unusual =
      "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\r\n<!-- note -->\r\n"
      "<!DOCTYPE VirtualBox [ <!ENTITY e \"x'y\"> <!-- ] ' --> ]>\r\n"
      "<VirtualBox xmlns=\"http://www.virtualbox.org/\" version='1.16-windows'>\r\n"
      "\t<Machine name='say \"hi\"' OSType=\"Other\" note=\"a &gt; b &#10; &apos;c&apos; &#x20AC; \xE2\x82\xAC\">\r\n"
      "\t\t<Description><![CDATA[<raw>]]> &amp; text</Description>\r\n"
      "\t\t<?app data?>\r\n"
      "\t\t<Hardware></Hardware><Groups a='>'></Groups><Empty b=\"\"/><Next/>\r\n"
      "\t</Machine>\r\n</VirtualBox>\r\n";
  // The text covers a BOM, single-quoted attributes, a comment, and a DOCTYPE whose internal
  // subset holds ']' and a quote inside a comment. It also has entity and character references,
  // CDATA, a processing instruction, an open and close pair with no content, and an empty
  // attribute value.
  const auto document = Load(unusual);
  EXPECT_EQ(Saved(*document), unusual);
  const pugi::xml_node machine = ChildElement(document->TopLevel("VirtualBox"), "Machine");
  EXPECT_EQ(AttributeValue(machine, "name"), L"say \"hi\"");
  // Reading decodes every reference: &gt;, &#10;, &apos; and &#x20AC; come back as characters, and
  // the raw UTF-8 euro sign matches the escaped one.
  EXPECT_EQ(AttributeValue(machine, "note"), L"a > b \n 'c' \u20AC \u20AC");
  // A '>' inside an attribute value does not end the tag.
  EXPECT_EQ(AttributeValue(ChildElement(machine, "Groups"), "a"), L">");
  // A value set keeps its attribute's quotation marks.
  SetAttributeValue(machine, "name", L"it's \"new\"");
  SetAttributeValue(machine, "OSType", L"it's \"new\"");
  SetAttributeValue(ChildElement(machine, "Hardware"), "added", L"'");
  const std::string changed = Saved(*document);
  // The name attribute was single-quoted, so its apostrophe becomes &apos; and the double quotes
  // stay raw; OSType was double-quoted, so the reverse applies. A newly added attribute is written
  // with double quotes.
  EXPECT_NE(changed.find("<Machine name='it&apos;s \"new\"' OSType=\"it's &quot;new&quot;\""), std::string::npos)
      << changed;
  EXPECT_NE(changed.find("<Hardware added=\"'\"></Hardware>"), std::string::npos) << changed;
  // Reading back gives the unescaped values whichever quoting was used.
  EXPECT_EQ(AttributeValue(machine, "name"), L"it's \"new\"");
  EXPECT_EQ(AttributeValue(machine, "OSType"), L"it's \"new\"");
}

TEST(SettingsDocument, OtherEncodingsStayAsTheyWere) {
  const std::u32string text = U"\uFEFF<VirtualBox version='1.16'><Machine name=\"x\"></Machine></VirtualBox>\n";
  const struct {
    std::size_t unit;
    bool big_endian;
  } encodings[] = {{2, false}, {2, true}, {4, false}, {4, true}};
  for (const auto& e : encodings) {
    SCOPED_TRACE(std::to_string(e.unit * 8) + (e.big_endian ? " BE" : " LE"));
    std::vector<std::uint8_t> bytes;
    for (const char32_t c : text) {
      for (std::size_t k = 0; k < e.unit; ++k) {
        // For little-endian output byte k takes bits from 8k upward, while big-endian output
        // starts from the top byte; for 2-byte big-endian, k = 0 uses shift 8.
        const std::size_t shift = 8 * (e.big_endian ? e.unit - 1 - k : k);
        bytes.push_back(static_cast<std::uint8_t>(c >> shift));
      }
    }
    const auto loaded = SettingsDocument::Load(bytes);
    ASSERT_TRUE(loaded.document);
    // The leading BOM fixes the encoding, and saving reproduces the same bytes.
    EXPECT_EQ(loaded.document->Save(), bytes);
  }
}

TEST(SettingsDocument, WhatIsNotOneDocumentDoesNotLoad) {
  // The inputs are empty text, an unclosed root, two roots, text before the root, mismatched tags,
  // a comment with no element, and a declaration after the root; each must fail with a non-empty
  // error.
  for (const char* text : {"", "<VirtualBox>", "<a/><b/>", "text<a/>", "<a></b>", "<!-- only -->",
                           "<a/><?xml version=\"1.0\"?>"}) {
    const auto loaded = SettingsDocument::Load(AsBytes(text));
    EXPECT_FALSE(loaded.document) << text;
    EXPECT_FALSE(loaded.error.empty()) << text;
  }
  // The parser stops at a NUL; what follows it would be lost.
  EXPECT_FALSE(SettingsDocument::Load(AsBytes(std::string("<a x='1'/>\0<b/>", 15))).document);
}

TEST(SettingsDocument, AddedElementsFollowTheirSiblingsAndLeaveNoTrace) {
  const std::string original =
      "<VirtualBox>\n"
      "  <Machine>\n"
      "    <MediaRegistry>\n"
      "      <HardDisks>\n"
      "        <HardDisk uuid=\"{1}\"/>\n"
      "      </HardDisks>\n"
      "    </MediaRegistry>\n"
      "    <StorageControllers>\n"
      "      <StorageController name=\"SATA\"/>\n"
      "    </StorageControllers>\n"
      "  </Machine>\n"
      "</VirtualBox>\n";
  const auto document = Load(original);
  const pugi::xml_node machine = ChildElement(document->TopLevel("VirtualBox"), "Machine");
  const pugi::xml_node disks = ChildElement(ChildElement(machine, "MediaRegistry"), "HardDisks");
  const pugi::xml_node controller = ChildElement(ChildElement(machine, "StorageControllers"), "StorageController");
  // An appended child takes its siblings' indentation, and a self-closing parent is opened up
  // around new children using its own indentation.
  const pugi::xml_node disk = AppendChildElement(disks, "HardDisk");
  SetAttributeValue(disk, "uuid", L"{2}");
  // The location value holds &, ", < and >, each of which is escaped on save.
  SetAttributeValue(disk, "location", L"a&b\"<c>");
  const pugi::xml_node attached = AppendChildElement(controller, "AttachedDevice");
  SetAttributeValue(AppendChildElement(attached, "Image"), "uuid", L"{2}");
  // An element inserted before the first child element takes that child's line position.
  const pugi::xml_node first = InsertChildElement(machine, "Description", ChildElements(machine).front());
  EXPECT_EQ(Saved(*document),
            "<VirtualBox>\n"
            "  <Machine>\n"
            "    <Description/>\n"
            "    <MediaRegistry>\n"
            "      <HardDisks>\n"
            "        <HardDisk uuid=\"{1}\"/>\n"
            "        <HardDisk uuid=\"{2}\" location=\"a&amp;b&quot;&lt;c&gt;\"/>\n"
            "      </HardDisks>\n"
            "    </MediaRegistry>\n"
            "    <StorageControllers>\n"
            "      <StorageController name=\"SATA\">\n"
            "        <AttachedDevice>\n"
            "          <Image uuid=\"{2}\"/>\n"
            "        </AttachedDevice>\n"
            "      </StorageController>\n"
            "    </StorageControllers>\n"
            "  </Machine>\n"
            "</VirtualBox>\n");
  EXPECT_EQ(AttributeValue(disk, "location"), L"a&b\"<c>");
  RemoveElement(first);
  RemoveElement(attached);
  RemoveElement(disk);
  // Removing the three additions leaves no whitespace or tag change behind, and StorageController
  // becomes self-closing again, so the text equals the original.
  EXPECT_EQ(Saved(*document), original);
}

TEST(SettingsDocument, NamespacePrefixAndLineEndsOfTheParent) {
  const auto document = Load("<vb:VirtualBox xmlns:vb=\"http://www.virtualbox.org/\">\r\n"
                             "\t<vb:Machine/>\r\n</vb:VirtualBox>\r\n");
  // TopLevel takes the name with its prefix, while ChildElement and LocalName work on the name
  // without it.
  const pugi::xml_node root = document->TopLevel("vb:VirtualBox");
  const pugi::xml_node machine = ChildElement(root, "Machine");
  ASSERT_TRUE(machine);
  EXPECT_EQ(LocalName(machine), "Machine");
  // The new element copies the parent's prefix along with its CRLF line ends and tab indentation.
  AppendChildElement(machine, "MediaRegistry");
  EXPECT_EQ(Saved(*document),
            "<vb:VirtualBox xmlns:vb=\"http://www.virtualbox.org/\">\r\n"
            "\t<vb:Machine>\r\n\t\t<vb:MediaRegistry/>\r\n\t</vb:Machine>\r\n</vb:VirtualBox>\r\n");
}

TEST(SettingsDocument, Differences) {
  // This is the reference document; each case changes one thing about it.
  const auto a = Load("<r><m x=\"1\" y=\"2\"><c/>\n</m></r>");
  const struct {
    const char* other;
    bool differs;
  } cases[] = {
      {"<r><m x=\"1\" y=\"2\"><c/>\n</m></r>", false},
      {"<r><m X=\"1\" Y=\"2\"><c/>\n</m></r>", false},  // names are not compared
      {"<r><m x=\"1\" y=\"2\"><c/>\t</m></r>", false},  // nor text
      {"<r><m x=\"1\" y=\"3\"><c/>\n</m></r>", true},
      {"<r><m x=\"1\"><c/>\n</m></r>", true},
      {"<r><m x=\"1\" y=\"2\"><c z=\"\"/>\n</m></r>", true},
      {"<r><m x=\"1\" y=\"2\"><c/></m></r>", true},
  };
  for (const auto& c : cases) {
    // A changed value, a missing attribute, an attribute added to a child, or a text node that is
    // gone altogether all count as differences.
    EXPECT_EQ(DocumentsDiffer(a->Root(), Load(c.other)->Root()), c.differs) << c.other;
  }
}

}  // namespace
}  // namespace kelvane::testing
