// The game's data and save files use element names that begin with a digit; the XML
// parser we build must read, edit and write them back.
#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes one document with digit-led element names through parsing, lookup, editing, printing and
// parsing again, then checks that broken markup is still refused. The exact text comparison in the
// middle catches names or values changed on the way out.
TEST(XmlParser, ElementNamesMayBeginWithADigit) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse("<ro_vel><8abc>x</8abc><12 a=\"1\"/></ro_vel>"), tinyxml2::XML_SUCCESS);

    tinyxml2::XMLElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    tinyxml2::XMLElement* saved = root->FirstChildElement("8abc");
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->GetText(), "x");
    ASSERT_NE(root->FirstChildElement("12"), nullptr);
    EXPECT_EQ(root->FirstChildElement("12")->IntAttribute("a"), 1);

    saved->SetText("changed");
    root->InsertEndChild(doc.NewElement("8lkjfds743ncxfds"))->ToElement()->SetText("y");

    // Without a file the printer writes to memory, and compact mode leaves out line breaks and
    // indentation, which makes the exact comparison below possible.
    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    const std::string written = printer.CStr();
    EXPECT_EQ(written, "<ro_vel><8abc>changed</8abc><12 a=\"1\"/><8lkjfds743ncxfds>y</8lkjfds743ncxfds></ro_vel>");

    tinyxml2::XMLDocument reread;
    ASSERT_EQ(reread.Parse(written.c_str()), tinyxml2::XML_SUCCESS);
    EXPECT_STREQ(reread.RootElement()->FirstChildElement("8lkjfds743ncxfds")->GetText(), "y");
}

TEST(XmlParser, StillRejectsMalformedDocuments) {
    // Among these are a child left unclosed and a name that begins with a dash: accepting digits
    // must not loosen the other rules.
    const char* broken[] = {"<ro_vel><8abc>x</ro_vel>", "<ro_vel><-x/></ro_vel>", "<ro_vel>", ""};
    for (const char* text : broken) {
        tinyxml2::XMLDocument doc;
        EXPECT_NE(doc.Parse(text), tinyxml2::XML_SUCCESS) << text;
    }
}

} // namespace
