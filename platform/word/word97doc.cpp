// Word 97 documents (and Word 6 and Word 95 ones): the first table as the merge's data source,
// its header cells named as stg::CellFieldName names them, and the whole document as
// paragraphs and tables for Documents.Open. The stand-in keeps text only, so a document that
// holds more (pictures, objects, headers, footnotes, ...) is refused rather than opened in part.
#include <cstdint>

#include "platform/rtf/escape.h"
#include "platform/storage/word97.h"
#include "platform/word/internal.h"
#include "platform/word/mergedata.h"

namespace word::detail {

namespace {

// The document's paragraphs and tables; false with the reason when it cannot be read.
bool ReadBlocks(const std::string& bytes, std::vector<stg::WordBlock>& blocks, std::string& why,
                bool textOnly) {
    stg::Fib fib;
    stg::MainText text;
    if (!stg::ReadWordDocument(bytes, fib, text, why)) return false;
    if (textOnly) {
        const std::string beyond = stg::ContentBeyondText(fib, text);
        if (!beyond.empty()) {
            why = "the document holds " + beyond + ", which would be lost";
            return false;
        }
    }
    blocks = stg::SplitBlocks(text);
    return true;
}

// The width of a converted table (twips), shared out evenly among the cells of each row.
constexpr std::int64_t kTableWidth = 9000;

}  // namespace

bool LooksLikeWordDocument(const std::string& bytes) { return bytes.rfind("\xD0\xCF\x11\xE0", 0) == 0; }

MergeTable ReadWordTable(const std::string& bytes) {
    std::vector<stg::WordBlock> blocks;
    std::string why;
    if (!ReadBlocks(bytes, blocks, why, false)) {
        Fail(kErrDataSource, "Word was unable to open the data source.\r\n(" + why + ")");
    }
    const stg::WordBlock* table = stg::FirstTable(blocks);
    if (!table) Fail(kErrDataSource, "The data source holds no table.");
    std::vector<std::vector<std::string>> rows = table->rows;
    for (std::string& name : rows.front()) name = stg::CellFieldName(name);
    return TableWithNamesRow(std::move(rows));
}

Content Word97Content(const std::string& bytes, const std::string& programPath) {
    std::vector<stg::WordBlock> blocks;
    std::string why;
    if (!ReadBlocks(bytes, blocks, why, true)) {
        Fail(kErrBadFile, "Word cannot open this file: " + why + ".\r\n(" + programPath + ")");
    }
    std::string body;
    for (const stg::WordBlock& b : blocks) {
        if (!b.isTable) {
            body += "\\pard " + rtf::Escape(b.text) + "\\par ";
            continue;
        }
        for (const auto& row : b.rows) {
            body += "\\trowd ";
            // The edges in 64 bits: a damaged row may hold millions of cells (Word stops at 63),
            // and cells narrower than a twip then share an edge with the cell before.
            const std::int64_t n = row.empty() ? 1 : static_cast<std::int64_t>(row.size());
            for (std::int64_t i = 1; i <= n; ++i) body += "\\cellx" + std::to_string(kTableWidth * i / n);
            for (const std::string& cell : row) body += "\\pard\\intbl " + rtf::Escape(cell) + "\\cell ";
            body += "\\row ";
        }
        body += "\\pard ";
    }
    std::string rtfText = Content().ToRtf();
    rtfText.insert(rtfText.size() - 1, body);
    return Content::FromRtf(rtfText);
}

}  // namespace word::detail
