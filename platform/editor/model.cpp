#include "platform/editor/model.h"

#include <algorithm>

namespace ter {

Model::Model() { Clear(); }

void Model::Clear(const CharFormat& defaultFont) {
    chars_.assign(1, Char{});
    fonts_.assign(1, defaultFont);
    cells_.clear();
    rows_.clear();
    pictures_.clear();
}

const CharFormat& Model::Font(int id) const {
    if (id < 0 || id >= static_cast<int>(fonts_.size())) return fonts_.front();
    return fonts_[static_cast<std::size_t>(id)];
}

const Picture* Model::PictureOf(int id) const {
    if (id < 1 || id > static_cast<int>(pictures_.size())) return nullptr;
    return &pictures_[static_cast<std::size_t>(id - 1)];
}

int Model::AddFont(const CharFormat& f) {
    auto it = std::find(fonts_.begin(), fonts_.end(), f);
    if (it != fonts_.end()) return static_cast<int>(it - fonts_.begin());
    fonts_.push_back(f);
    return static_cast<int>(fonts_.size()) - 1;
}

int Model::AddPicture(const Picture& p) {
    pictures_.push_back(p);
    pictures_.back().width = std::clamp(p.width, 0, kLargestPictureTwips);
    pictures_.back().height = std::clamp(p.height, 0, kLargestPictureTwips);
    return static_cast<int>(pictures_.size());
}

int Model::LineCount() const {
    int n = 0;
    for (const Char& ch : chars_) n += IsLineEnd(ch.c) ? 1 : 0;
    return n;
}

int Model::LineStart(int line) const {
    if (line <= 0) return 0;
    int n = 0;
    for (int i = 0; i < Size(); ++i) {
        if (IsLineEnd(chars_[static_cast<std::size_t>(i)].c) && ++n == line) return i + 1;
    }
    return Size();
}

int Model::LineEnd(int line) const {
    for (int i = LineStart(line); i < Size(); ++i) {
        if (IsLineEnd(chars_[static_cast<std::size_t>(i)].c)) return i;
    }
    return Size() - 1;
}

int Model::LineOf(int pos) const {
    pos = std::clamp(pos, 0, Size() - 1);
    int n = 0;
    for (int i = 0; i < pos; ++i) n += IsLineEnd(chars_[static_cast<std::size_t>(i)].c) ? 1 : 0;
    return n;
}

void Model::RowCol(int pos, int& line, int& column) const {
    pos = std::clamp(pos, 0, Size() - 1);
    line = LineOf(pos);
    column = pos - LineStart(line);
}

int Model::Abs(int line, int column) const {
    line = std::clamp(line, 0, LineCount() - 1);
    const int start = LineStart(line);
    return std::clamp(start + std::max(column, 0), start, LineEnd(line));
}

bool Model::CellRange(int pos, int& first, int& cellEnd) const {
    pos = std::clamp(pos, 0, Size() - 1);
    const int cell = chars_[static_cast<std::size_t>(pos)].cell;
    if (cell == 0) return false;
    first = pos;
    while (first > 0 && chars_[static_cast<std::size_t>(first - 1)].cell == cell &&
           chars_[static_cast<std::size_t>(first - 1)].c != kCellChar)
        --first;
    cellEnd = pos;
    while (chars_[static_cast<std::size_t>(cellEnd)].c != kCellChar) ++cellEnd;
    return true;
}

int Model::TableAt(int pos) const {
    pos = std::clamp(pos, 0, Size() - 1);
    const Char& ch = chars_[static_cast<std::size_t>(pos)];
    const int row =
        ch.c == kRowChar ? ch.row : (ch.cell ? cells_[static_cast<std::size_t>(ch.cell - 1)].row : 0);
    if (row == 0) return -1;
    const int table = rows_[static_cast<std::size_t>(row - 1)].table;
    // Tables in document order: count the distinct tables of the row ends before.
    int n = 0, last = 0;
    for (const Char& c : chars_) {
        if (c.c != kRowChar) continue;
        const int t = rows_[static_cast<std::size_t>(c.row - 1)].table;
        if (t == table) return n;
        if (t != last) {
            ++n;
            last = t;
        }
    }
    return -1;
}

int Model::FindCell(int table, int row, int column) const {
    int t = -1, lastTable = 0, r = 0, c = 0;
    for (int i = 0; i < Size(); ++i) {
        const Char& ch = chars_[static_cast<std::size_t>(i)];
        if (ch.cell == 0 && ch.c != kRowChar) continue;
        const int rowId = ch.c == kRowChar ? ch.row : cells_[static_cast<std::size_t>(ch.cell - 1)].row;
        const int tableId = rows_[static_cast<std::size_t>(rowId - 1)].table;
        if (tableId != lastTable) {
            ++t;
            lastTable = tableId;
            r = 0;
            c = 0;
        }
        if (ch.c == kRowChar) {
            ++r;
            c = 0;
        } else if (ch.c == kCellChar) {
            if (t == table && r == row && c == column) return i;
            ++c;
        }
    }
    return -1;
}

bool Model::Protected(int pos) const {
    if (pos < 0 || pos >= Size()) return false;
    return (Font(chars_[static_cast<std::size_t>(pos)].font).style & kStyleProtected) != 0;
}

bool Model::InsideProtected(int pos) const {
    if (!protection) return false;
    return pos > 0 && Protected(pos - 1) && Protected(pos);
}

bool Model::RangeProtected(int from, int to) const {
    if (!protection) return false;
    for (int i = std::max(from, 0); i < std::min(to, Size()); ++i) {
        if (Protected(i)) return true;
    }
    return false;
}

bool Model::Insert(int pos, const std::string& text, int font) {
    std::vector<Char> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            c = kParaChar;
        }
        if (c == kCellChar || c == kRowChar) continue;
        Char ch;
        ch.c = c;
        ch.font = font;
        ch.para = -1;  // the flags of the paragraph split
        out.push_back(ch);
    }
    return InsertChars(pos, std::move(out));
}

bool Model::InsertChars(int pos, std::vector<Char> chars) {
    pos = std::clamp(pos, 0, Size() - 1);
    if (chars.empty()) return true;
    if (InsideProtected(pos)) return false;
    const Char& here = chars_[static_cast<std::size_t>(pos)];
    const int flags = chars_[static_cast<std::size_t>(LineEnd(LineOf(pos)))].para;
    const int cell = here.c == kRowChar ? 0 : here.cell;
    for (Char& ch : chars) {
        if (ch.c == kCellChar || ch.c == kRowChar) ch.c = kParaChar;
        ch.cell = cell;
        ch.row = 0;
        if (ch.para < 0) ch.para = ch.c == kParaChar ? flags : 0;
        if (ch.c != kParaChar) ch.para = 0;
    }
    chars_.insert(chars_.begin() + pos, chars.begin(), chars.end());
    return true;
}

bool Model::Erase(int from, int to) {
    from = std::clamp(from, 0, Size() - 1);
    to = std::clamp(to, from, Size() - 1);  // the final paragraph end stays
    if (from == to) return false;
    if (RangeProtected(from, to)) return false;
    std::vector<Char> kept;
    kept.reserve(chars_.size());
    bool changed = false;
    for (int i = 0; i < Size(); ++i) {
        const Char& ch = chars_[static_cast<std::size_t>(i)];
        if (i >= from && i < to && ch.c != kCellChar && ch.c != kRowChar) {
            changed = true;
            continue;
        }
        kept.push_back(ch);
    }
    chars_ = std::move(kept);
    return changed;
}

int Model::CreateTable(int pos, int rows, int columns, int cellWidth) {
    pos = std::clamp(pos, 0, Size() - 1);
    if (rows < 1 || columns < 1 || chars_[static_cast<std::size_t>(pos)].cell != 0 ||
        chars_[static_cast<std::size_t>(pos)].c == kRowChar || InsideProtected(pos))
        return -1;
    const int line = LineOf(pos);
    int at = LineStart(line);
    const int font = chars_[static_cast<std::size_t>(pos)].font;
    if (pos != at) {
        Insert(pos, "\r", font);
        at = pos + 1;
    }
    int table = 0;
    for (const Row& r : rows_) table = std::max(table, r.table);
    ++table;
    std::vector<Char> out;
    for (int r = 0; r < rows; ++r) {
        rows_.push_back(Row{table, 0});
        const int rowId = static_cast<int>(rows_.size());
        for (int c = 0; c < columns; ++c) {
            cells_.push_back(Cell{rowId, cellWidth, 0, 0});
            Char ch;
            ch.c = kCellChar;
            ch.font = font;
            ch.cell = static_cast<int>(cells_.size());
            out.push_back(ch);
        }
        Char end;
        end.c = kRowChar;
        end.font = font;
        end.row = rowId;
        out.push_back(end);
    }
    chars_.insert(chars_.begin() + at, out.begin(), out.end());
    return at;
}

void Model::SetParaFlags(int line, int flags) {
    chars_.at(static_cast<std::size_t>(LineEnd(line))).para = flags;
}

}  // namespace ter
