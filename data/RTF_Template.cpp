// Cleaning a blank list template and rewriting the head of a list file.
#include "data/RTF_Template.h"

#include <algorithm>

#include "data/RTF_Data_Internal.h"
#include "data/RTF_DocVars.h"
#include "data/RTF_ListRead.h"
#include "data/RTF_TempFiles.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"

namespace kelto {

using namespace listdata;

// The group is erased from its opening brace through its matching closing brace. A group from
// position 10 to 25 removes 16 characters.
bool rtfRemoveGroup(std::string& text, const std::string& start) {
    const rtf::Options syntax = ListSyntax(text);
    std::size_t p = FindGroupStart(text, start, 0, syntax);
    if (p == rtf::npos) return false;
    std::size_t end = rtf::GroupEnd(text, p, syntax);
    if (end == rtf::npos) return false;  // an unclosed group is left alone
    text.erase(p, end - p + 1);
    return true;
}

bool rtfReplaceHead(const std::string& path, std::int64_t headBytes, const std::string& newHead) {
    std::string temp = rtfTempFileName();
    if (temp.empty()) {
        ShowError(75, "rtfReplaceHead sFile$=" + path, false);
        return false;
    }
    int in = 0, out = 0;
    bool done = false;
    try {
        in = rt::FreeFile();
        rt::FileOpen(in, path, rt::OpenMode::Binary, 128, rt::OpenAccess::Read);
        out = rt::FreeFile();
        rt::FileOpen(out, temp, rt::OpenMode::Binary, 128, rt::OpenAccess::Write);
        // The new head goes at byte 1 of the temporary file. Each later write with position 0
        // carries on from the previous one.
        rt::PutBytes(out, 1, newHead);
        std::int64_t length = rt::Lof(in);
        // The rest of the original is copied from the byte after the old head, in pieces of at
        // most 64 KB. For example, headBytes 500 and a length of 100000 copy bytes 501 to 100000
        // in two pieces.
        std::int64_t at = headBytes + 1;
        while (at <= length) {
            auto n = static_cast<std::size_t>(std::min<std::int64_t>(length - at + 1, 64 * 1024));
            rt::PutBytes(out, 0, rt::GetBytes(in, at, n));
            at += static_cast<std::int64_t>(n);
        }
        CloseQuietly(in);
        CloseQuietly(out);
        int attributes = rt::GetAttr(path);
        // The read-only attribute is lifted only for the copy, and it is restored whether or not
        // the copy succeeds.
        if (attributes & rt::vbReadOnly) rt::SetAttr(path, attributes & ~rt::vbReadOnly);
        try {
            rt::FileCopy(temp, path);
        } catch (const rt::RtError&) {
            if (attributes & rt::vbReadOnly) rt::SetAttr(path, attributes);
            throw;
        }
        if (attributes & rt::vbReadOnly) rt::SetAttr(path, attributes);
        done = true;
    } catch (const rt::RtError& e) {
        CloseQuietly(in);
        CloseQuietly(out);
        ShowError(e.number, "rtfReplaceHead sFile$=" + path, false);
    }
    // The temporary file is deleted on both the success and the failure path.
    rtfTempFileDelete(temp);
    return done;
}

bool rtfCleanTemplate(const std::string& path) {
    int fileNo = rtfFileOpen(path);
    if (fileNo == 0) return false;
    std::string head = rtfReadHeadText(fileNo);
    // gReadPos is the 1-based position where the head reader stopped, so the head covers gReadPos
    // - 1 bytes.
    std::int64_t headBytes = gReadPos - 1;
    CloseQuietly(fileNo);
    if (head.empty()) {
        forms::MsgBox(GetResStringAround(1609, path, 1634), forms::vbOKOnly | forms::vbExclamation);
        ShutDownWizard();
    }
    bool changed = rtfRemoveGroup(head, "{\\info");
    // Only the first group of each numbering level from 1 to 9 is removed.
    for (int k = 1; k <= 9; ++k) {
        if (rtfRemoveGroup(head, "{\\*\\pnseclvl" + std::to_string(k))) changed = true;
    }
    std::string block = rtfDocVarBlock(head);
    if (!block.empty()) {
        std::string fixed = block;
        if (rtfFixDocVarBlock(fixed)) {
            head = ReplaceAll(head, block, fixed);
            changed = true;
        }
    }
    // When nothing changed, the file is left untouched and the call counts as a success.
    if (!changed) return true;
    return rtfReplaceHead(path, headBytes, head);
}

}  // namespace kelto
