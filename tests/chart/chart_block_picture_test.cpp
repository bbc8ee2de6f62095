// The chart screen as a terminal without images shows it: a display that, at every wait for a
// key, takes the framebuffer's changes and brings its block pictures up to date from them alone,
// as the terminal backend does; after every step those pictures must be the ones made afresh
// from the whole framebuffer. A drawing that changes pixels without reporting them leaves a
// picture behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_screen.h"
#include "chart_fixture.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/terminal_render.h"
#include "platform/video.h"

namespace chart {
namespace {

using namespace chart::testing;
using platform::terminal::BlockCell;
using platform::terminal::BlockPictureCache;

// A terminal's block picture: its columns and rows, the rows placed for the texts or uniform.
struct Layout {
  int columns, rows;
  bool textRows;
};
constexpr Layout kLayouts[] = {
    {80, 23, true},    // an 80 x 24 terminal
    {80, 29, true},    // 100 x 30 (the picture at least as wide as the text screen)
    {200, 60, false},  // a large one: picture columns narrower than the framebuffer's
};

// The scripted keys of the headless display, with the block pictures checked whenever the
// program shows the screen (a wait for a key or a delay).
class BlockPictureDisplay final : public platform::Backend {
 public:
  explicit BlockPictureDisplay(std::unique_ptr<platform::HeadlessBackend> keys)
      : keys_(std::move(keys)) {}
  const char* name() const override { return "block pictures"; }
  void present() override { check(); }
  void pump(bool wait) override {
    if (wait) check();
    keys_->pump(wait);
  }
  void delay(int) override { check(); }
  void bell() override {}
  int frames() const { return frames_; }

 private:
  void check() {
    if (!platform::video::inGraphics()) return;
    platform::Framebuffer& fb = platform::video::framebuffer();
    const platform::PixelChanges changes = platform::takeChanges(fb);
    ++frames_;
    for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
      const Layout& layout = kLayouts[i];
      SCOPED_TRACE("frame " + std::to_string(frames_) + ", " + std::to_string(layout.columns) +
                   " x " + std::to_string(layout.rows));
      // The rows as the terminal keeps them: placed again only when the texts no longer fit.
      std::vector<int>& edges = edges_[i];
      if (!layout.textRows) {
        edges = platform::terminal::uniformRowEdges(fb.height, layout.rows);
      } else if (edges.size() != static_cast<std::size_t>(2 * layout.rows + 1) ||
                 !platform::terminal::textsFitRows(fb, layout.columns, edges)) {
        edges = platform::terminal::textRowEdges(fb, layout.columns, layout.rows);
      }
      const std::vector<BlockCell> kept =
          platform::terminal::blockPicture(fb, layout.columns, edges, caches_[i], changes);
      const std::vector<BlockCell> fresh =
          platform::terminal::blockPicture(fb, layout.columns, edges);
      ASSERT_EQ(kept.size(), fresh.size());
      std::size_t differing = 0, first = 0;
      for (std::size_t cell = 0; cell < kept.size(); ++cell)
        if (kept[cell] != fresh[cell] && differing++ == 0) first = cell;
      EXPECT_EQ(differing, 0u) << "first at row " << first / layout.columns << ", column "
                               << first % layout.columns;
    }
  }

  std::unique_ptr<platform::HeadlessBackend> keys_;
  BlockPictureCache caches_[std::size(kLayouts)];
  std::vector<int> edges_[std::size(kLayouts)];
  int frames_ = 0;
};

class ChartBlockPictureTest : public ChartTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    ASSERT_EQ(setenv("BITELINE_GRAPHICS", GetParam(), 1), 0);
  }
  void TearDown() override {
    ChartTest::TearDown();
    unsetenv("BITELINE_GRAPHICS");
  }
  // The chart screen of the record shown with `keys`; the frames it showed.
  int showWith(const selection::SelectionState& record, const std::string& keys) {
    auto scripted = platform::makeScriptedBackend(keys);
    EXPECT_NE(scripted, nullptr);
    auto owned = std::make_unique<BlockPictureDisplay>(std::move(scripted));
    BlockPictureDisplay* display = owned.get();
    platform::installBackend(std::move(owned));
    platform::mouse::setPresent(true);
    showChart(record);
    return display->frames();
  }
};

// Boston, whose chart has the tide panel: cursor keys one column and ten at a time, mouse motion
// (none at all too, which draws the cursor and the readout again where they were), T for the
// other panel and N for the other tide model, each drawing the chart anew; then the chart opened
// again, a new graphics mode.
TEST_P(ChartBlockPictureTest, PicturesKeptFromTheChangesAreThoseMadeAfresh) {
  setChartTideModel(TideModel::classic);
  const selection::SelectionState boston = placeRecord(kBoston, 5, 21);
  const std::string keys =
      "Left Left Right Ctrl-Left Ctrl-Left mouse 0 0 mouse -7 0 Left \"T\" Left Ctrl-Left Right "
      "\"N\" Left Left Ctrl-Left mouse 3 0 \"T\" Ctrl-Left Right Esc";
  EXPECT_GE(showWith(boston, keys), 20);
  EXPECT_GE(showWith(placeRecord(kAmherst, 0, 15), "Left Ctrl-Left mouse -30 0 \"T\" Left Esc"), 6);
  setChartTideModel(TideModel::classic);
}

INSTANTIATE_TEST_SUITE_P(Modes, ChartBlockPictureTest, ::testing::Values("vga", "ega", "cga"));

}  // namespace
}  // namespace chart
