// The readable sources of a resource library, turned into its resources (the tool mkreslib).
//
// Texts (UTF-8): one text a line, "<number><TAB or blanks><text>". Blank lines and lines that
// begin with "#" are skipped. Escapes: \r carriage return, \n line feed, \t tab, \\ backslash,
// \s blank. A blank at the start or end of a text must be written \s, so that no editor can
// lose it unseen. Each text must have a Windows-1252 form of 1 to 255 bytes.
//
// Bitmaps (a strip of equal cells, drawn as characters):
//   bitmap <number>
//   cells <count> <cell width> <cell height>
//   colour <character> <RRGGBB>        one line per colour; the first fills undrawn cells
//   cell <index> [words]               followed by <cell height> rows of <cell width> characters
// Lines that begin with "#" outside the rows of a cell are comments.
//
// Accelerator tables:
//   table <name>
//   <keys> <command id> [# comment]    keys: modifiers Ctrl, Shift, Alt and one key joined by
//                                      "+", e.g. Ctrl+Insert; keys are letters, digits, F1-F24
//                                      and names such as Insert, Delete, Backspace, Home.
//
// Each routine adds what it reads to the set and reports every fault as "source:line: text";
// it returns false when there was any.
#pragma once
#include <string>
#include <vector>

#include "platform/system/langlib.h"

namespace inst {

bool CompileTexts(const std::string& utf8, const std::string& sourceName, sys::ResourceSet& set,
                  std::vector<std::string>& errors);
bool CompileBitmap(const std::string& utf8, const std::string& sourceName, sys::ResourceSet& set,
                   std::vector<std::string>& errors);
bool CompileAccelerators(const std::string& utf8, const std::string& sourceName, sys::ResourceSet& set,
                         std::vector<std::string>& errors);

// A BMP file of 8 bits per pixel: palette entries as 0xRRGGBB, pixels as palette indexes,
// row by row from the top.
std::string MakeBmp(int width, int height, const std::vector<std::uint32_t>& palette,
                    const std::vector<unsigned char>& pixels);

// The virtual-key code of a key name ("A", "F5", "Insert", ...), 0 when unknown.
int VirtualKeyCode(const std::string& name);

}  // namespace inst
