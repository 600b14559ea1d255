// Comma, tab and ";" files are read by two readers: the wizard's (its field list and its own
// merge) and the word processor's (its query dialog and its merge). Both must see the same
// fields, or a filter the person sets on a field the one names is lost on the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TextDB.h"
#include "engine/Fields.h"
#include "platform/system/locale.h"
#include "platform/system/regstore.h"
#include "platform/word/mergedata.h"
#include "tests/engine/engine_test_support.h"

using namespace kelto;

namespace {

struct Fields {
    std::vector<std::string> names;   // as merge fields name them
    std::vector<std::string> values;  // the first record's
    bool operator==(const Fields&) const = default;
};

void PrintTo(const Fields& f, std::ostream* os) {
    for (const auto& n : f.names) *os << "[" << n << "]";
    *os << " =";
    for (const auto& v : f.values) *os << " [" << v << "]";
}

class DelimitedReaders : public testsupport::EngineTest {
protected:
    // The fields the wizard's field list offers, and the first record the own merge reads.
    static Fields Wizard(const std::string& bytes) {
        const std::string path = "C:\\Data\\both.txt";
        testsupport::WriteMachineFile(path, bytes);
        Fields out;
        int file = tdbFileOpen(path);
        std::vector<FieldPair> fields;
        if (tdbDetectFormat(file, fields) != 0) {
            for (const FieldPair& f : fields) {
                out.names.push_back(MergeFieldName(f.Name));
                out.values.push_back(f.Value);
            }
        }
        tdbFileClose(file);
        return out;
    }
    // The word processor's fields of the same file, and its first record.
    static Fields WordProcessor(const std::string& bytes) {
        const word::detail::MergeTable t = word::detail::ReadDelimited(bytes, sys::ListSeparator());
        return {t.names, t.rows.empty() ? std::vector<std::string>{} : t.rows.front()};
    }
};

TEST_F(DelimitedReaders, BothSeeTheSameFields) {
    struct Case {
        const char* what;
        const char* separator;  // the machine's list separator
        std::string bytes;      // a header line and one record
        Fields fields;
    } cases[] = {
        {"tab, every field quoted",
         ",",
         "\"First Name\"\t\"City\"\r\n\"Ann\"\t\"Boston\"\r\n",
         {{"First_Name", "City"}, {"Ann", "Boston"}}},
        {"tab, unquoted",
         ",",
         "First Name\tCity\r\nAnn\tBoston\r\n",
         {{"First_Name", "City"}, {"Ann", "Boston"}}},
        {"tab, doubled quotes inside quotes",
         ",",
         "\"Say \"\"Hi\"\"\"\tB\r\n\"x \"\"y\"\"\"\t\"\"\r\n",
         {{"Say_\"Hi\"", "B"}, {"x \"y\"", ""}}},
        {"tab, quotes that do not enclose a field",
         ",",
         "5\" disk\t\"a\"b\r\nx\"\"y\t\"\r\n",
         {{"5\"_disk", "\"a\"b"}, {"x\"\"y", "\""}}},
        {"a quoted name holding the separator",
         ",",
         "\"Last, First\",Town\r\n\"Smith, Ann\",Boston\r\n",
         {{"Last,_First", "Town"}, {"Smith, Ann", "Boston"}}},
        {"doubled quotes in a quoted name",
         ",",
         "\"Say \"\"Hi\"\"\",B\r\nx\"\"y,\"z\"\r\n",
         {{"Say_\"Hi\"", "B"}, {"x\"y", "z"}}},
        {"a quote left open on the header line", ",", "\"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"a \";\" machine",
         ";",
         "\"Name\";\"Ort; Land\"\r\nAnn;\"Bonn; DE\"\r\n",
         {{"Name", "Ort;_Land"}, {"Ann", "Bonn; DE"}}},
        {"a quoted name holding a tab, the record none",
         ",",
         "\"A\tB\",C\r\n1,2\r\n",
         {{"A\tB", "C"}, {"1", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(
            sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", "sList", c.separator));
        EXPECT_EQ(Wizard(c.bytes), c.fields);
        EXPECT_EQ(WordProcessor(c.bytes), c.fields);
    }
}

}  // namespace
