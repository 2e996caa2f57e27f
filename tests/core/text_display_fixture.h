#pragma once
// A renderer with the text tests' fonts and a calibrated rasteriser of the
// fixture's own, which every text draws through.
#include "core/text/minivecdraw.h"
#include "core/text/textgraphic.h"
#include "core/text_fonts.h"
#include "gl/render_fixture.h"

class TextDisplayFixture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    texttest::InstallFonts();
    mRasteriser.Calibrate();
    TTextGraphic::SetRasteriser(&mRasteriser);
  }
  void TearDown() override {
    TTextGraphic::SetRasteriser(nullptr);
    RenderFixture::TearDown();
  }

  TVxMiniVecDraw mRasteriser;
};
