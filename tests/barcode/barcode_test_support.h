// The fixture of the bar-code library's tests: a fresh machine, the toolkit and the kit reset,
// and a shown form with an editor and a picture box; readers of what the routines drew that
// share nothing with the routines (the bar-code picture reader and a BMP reader of their own).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/editor/control.h"
#include "platform/forms/forms.h"
#include "platform/gdi/gdi.h"
#include "tests/barcode/barcode_picture.h"
#include "tests/support/test_machine.h"

namespace testsupport {

class BarCodeForm : public forms::Form {
public:
    BarCodeForm();
    ter::TerControl TER{this, "TER"};
    forms::PictureBox pic{this, "pic"};
};

class BarCodeTest : public MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    BarCodeForm& Form();
    sys::HWND W() { return Form().TER.hWnd(); }

private:
    std::unique_ptr<BarCodeForm> form_;
};

// A device-independent bitmap as BMP file bytes: pixels given as colour indexes, top row first.
std::string MakeBmp(int bitsPerPixel, const std::vector<std::uint32_t>& table,
                    const std::vector<std::vector<int>>& rows);
// A BMP file's pixels as RGB colours (red in the low byte), top row first; empty when the
// file is not an uncompressed 1-, 4- or 8-bit BMP.
std::vector<std::vector<gdi::COLORREF>> DecodeBmp(const std::string& bmp);

}  // namespace testsupport
