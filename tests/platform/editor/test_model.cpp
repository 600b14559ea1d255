#include <gtest/gtest.h>

#include "platform/editor/editor.h"

using namespace ter;

TEST(Model, LinesAndPositions) {
    Model m;
    m.Insert(0, "ab\r\ncd\re", 0);
    EXPECT_EQ(m.LineCount(), 3);
    struct Case {
        int pos, line, column;
    } cases[] = {{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {5, 1, 2}, {6, 2, 0}, {7, 2, 1}};
    for (const auto& c : cases) {
        int line = -1, column = -1;
        m.RowCol(c.pos, line, column);
        EXPECT_EQ(line, c.line) << c.pos;
        EXPECT_EQ(column, c.column) << c.pos;
        EXPECT_EQ(m.Abs(c.line, c.column), c.pos);
    }
    // A column beyond the line stays on it.
    EXPECT_EQ(m.Abs(0, 99), 2);
}

TEST(Model, CellEndsAndRowEndsSurviveErasing) {
    Model m;
    const int at = m.CreateTable(0, 1, 2, 1000);
    ASSERT_EQ(at, 0);
    m.Insert(0, "left", 0);
    m.Insert(5, "right", 0);  // after the first cell end
    ASSERT_EQ(m.At(4).c, kCellChar);
    EXPECT_TRUE(m.Erase(0, m.Size()));
    std::string left;
    for (const Char& c : m.Chars()) left += c.c;
    EXPECT_EQ(left, std::string("\x15\x15\x16\n"));
    EXPECT_EQ(m.FindCell(0, 0, 1), 1);
    EXPECT_EQ(m.FindCell(0, 1, 0), -1);
}

TEST(Model, ProtectionRefusesChangesInsideProtectedText) {
    Model m;
    CharFormat locked;
    locked.style = kStyleProtected;
    const int font = m.AddFont(locked);
    m.Insert(0, "XY\r", font);
    m.Insert(3, "free", 0);
    m.protection = true;
    EXPECT_FALSE(m.Insert(1, "a", 0));   // between two protected characters
    EXPECT_FALSE(m.Erase(0, 4));          // takes protected characters with it
    EXPECT_TRUE(m.Insert(3, "a", 0));    // after the protected line end
    m.protection = false;
    EXPECT_TRUE(m.Erase(0, 3));
}
