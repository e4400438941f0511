#include <QMouseEvent>
#include <cmath>

#include "bitmap_ui/WizardFixture.h"
#include "controls/VortaPreviewImage.h"
#include "shapes/ResultWriter.h"

namespace glimra::test {
namespace {

using fills::TQX3BitmapFillFm;

// The buttons that deliver a result. They stay disabled until a preview run has something to
// deliver.
const char* const ResultButtons[] = {"FL8F_StonesCreate", "FL8F_StonesSendToPreview", "FL8F_StonesPreviewUpdate"};

// A dot read back from the document: centre and diameter in millimetres, Y up, with its fill
// colour.
struct Dot {
    double x, y, d;
    QColor colour;
};

// The shapes the wizard added: every one but the photograph and the circle.
std::vector<Dot> Dots(const CommandHost& host) {
    std::vector<Dot> dots;
    for (const drawhost::ShapePtr& shape : host.DrawingShapes()) {
        const drawhost::ShapeState& state = shape->State();
        // The circle is told apart by the blue part, 0x99, of its #336699 fill.
        if (state.kind == hostapi::ShapeBitmap || (state.style.filled && state.style.fill.blue == 0x99)) continue;
        const drawhost::Box box = shape->Bounds();
        const drawhost::Rgb fill = state.style.fill;
        // The centre is the middle of the bounding box, and its width serves as the diameter
        // because dots are round.
        dots.push_back({(box.left + box.right) / 2, (box.bottom + box.top) / 2, box.right - box.left,
                        QColor(fill.red, fill.green, fill.blue)});
    }
    return dots;
}

// The borders do not count as inside: x must lie strictly between 10 and 61.2, y strictly between
// 20 and 80.
bool InsidePicture(double x, double y) {
    return x > PictureLeft && x < PictureLeft + PictureWidth && y > PictureBottom && y < PictureBottom + PictureHeight;
}

// The exported picture's pixel under a document point (top row at the top).
QColor PictureAt(const QImage& picture, double x, double y) {
    // With 512 columns, x = 35.6 gives 25.6 / 51.2 * 512 = column 256. The clamp matters at the
    // right border, where the quotient reaches 512, one past the last column.
    const int column = std::clamp(static_cast<int>((x - PictureLeft) / PictureWidth * picture.width()), 0,
                                  picture.width() - 1);
    // Measured down from the picture's top edge at y = 80, since document Y runs up and image rows
    // run down: with 600 rows, y = 50 gives row 300, and y = 20 is clamped from 600 to 599.
    const int row = std::clamp(static_cast<int>((PictureBottom + PictureHeight - y) / PictureHeight * picture.height()),
                               0, picture.height() - 1);
    return picture.pixelColor(column, row);
}

// The mean over the pixels within Half of the one under a document point.
QColor PictureMean(const QImage& picture, double x, double y, int half) {
    // The centre is not clamped here; only the window around it is cut to the picture. The point
    // must lie in or close to the picture so that at least one pixel is counted, because the sums
    // are divided by that count.
    const int column = static_cast<int>((x - PictureLeft) / PictureWidth * picture.width());
    const int row = static_cast<int>((PictureBottom + PictureHeight - y) / PictureHeight * picture.height());
    int red = 0, green = 0, blue = 0, count = 0;
    for (int r = std::max(0, row - half); r <= std::min(picture.height() - 1, row + half); ++r)
        for (int c = std::max(0, column - half); c <= std::min(picture.width() - 1, column + half); ++c) {
            const QColor p = picture.pixelColor(c, r);
            red += p.red();
            green += p.green();
            blue += p.blue();
            ++count;
        }
    // Integer division rounds each mean down by less than one step, which the caller's colour
    // tolerance has to absorb.
    return QColor(red / count, green / count, blue / count);
}

// The weights add up to 1, so black gives 0 and white 255. The results are only compared with each
// other.
double Brightness(const QColor& c) { return 0.56 * c.red() + 0.33 * c.green() + 0.11 * c.blue(); }

TEST_F(WizardTest, OpensOnTheSelectedPictureWithTheHostsExportOfIt) {
    TQX3BitmapFillFm* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(fills::BitmapFillWizardOpen);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(host.messages.Shown().empty());
    EXPECT_EQ(window->Shapes().ShapeCount(), 1);
    // Nothing has been previewed yet, so there is no result to create or send.
    for (const char* name : ResultButtons) EXPECT_FALSE(Enabled(window, name)) << name;
    EXPECT_EQ(Control<QComboBox>(window, "FL8F_StoneMethodCB")->currentIndex(), 0);
    // 10 pixels a millimetre, and it shows the photograph the right way up.
    const QImage exported = ExportedPicture();
    // 51.2 mm and 60 mm at 10 pixels each make 512 by 600.
    ASSERT_EQ(exported.width(), 512);
    ASSERT_EQ(exported.height(), 600);
    // The photograph is stretched to the export's size without keeping its proportions, as the
    // document does too, so that equal coordinates show the same spot in both.
    const QImage photo = QImage(QString::fromStdString((TestDataDir() / "bitmap" / "grace_hopper.jpg").string()))
                             .scaled(exported.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    // Samples the middle of each 10 by 10 block: 60 rows (5 to 595) by 51 columns (5 to 505),
    // which is the divisor below.
    for (int y = 5; y < exported.height(); y += 10)
        for (int x = 5; x < exported.width(); x += 10)
            difference += std::abs(qGray(exported.pixel(x, y)) - qGray(photo.pixel(x, y)));
    // A mean grey difference under 12 of 255 leaves room for different scaling filters, but not
    // for a flipped or shifted picture.
    EXPECT_LT(difference / (60 * 51), 12.0);
    SaveScreenshot(window, "wizard-opened");

    // A second start only brings the window forward; the selection stays.
    host.Select({host.DrawingShapes().back()});
    fills::ShowBitmapFillWizard(Start());
    // The same pointer shows that no second window was built.
    EXPECT_EQ(fills::BitmapFillWizardWindow(), window);
    EXPECT_EQ(window->Shapes().ShapeCount(), 1);
    ASSERT_EQ(host.doc->Selection().size(), 1u);
    EXPECT_EQ(host.doc->Selection().front(), host.DrawingShapes().back());
}

TEST_F(WizardTest, NothingSelectedOpensNothingAndSaysNothing) {
    host.Select({});
    EXPECT_EQ(Open(), nullptr);
    EXPECT_FALSE(fills::BitmapFillWizardOpen);
    // Each unexpected message becomes a failure of its own, so the log shows its text.
    for (const auto& m : host.messages.Shown()) ADD_FAILURE() << m.text;
}

TEST_F(WizardTest, StonesBySizePreviewedThenCreatedLargerWhereThePictureIsDarker) {
    TQX3BitmapFillFm* window = Open();
    ASSERT_NE(window, nullptr);
    Click(window, "FL8F_StonesPreview");
    // The preview run calls the main window's callback once, which copies the chosen stones into
    // the global filter.
    EXPECT_EQ(filterBuilds, 1);
    for (const char* name : ResultButtons) EXPECT_TRUE(Enabled(window, name)) << name;
    // Kept for the second half: the same picture and parameters must place the same number of
    // stones again.
    const int placed = window->Shapes().StoneCount();
    EXPECT_GT(placed, 200);
    EXPECT_GT(window->PreviewImage()->DrawnCircleCount(), 200);
    SaveScreenshot(window, "wizard-stones-by-size");
    Click(window, "FL8F_StonesSendToPreview");
    EXPECT_FALSE(fills::BitmapFillWizardOpen);
    EXPECT_EQ(shapes::ResultMode, shapes::ResultAddPreview);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(shapes::PreviewShapes->StoneCount(), placed);
    // Sending to the preview draws nothing in the document.
    EXPECT_TRUE(host.Stones().empty());

    window = Open();
    ASSERT_NE(window, nullptr);
    Click(window, "FL8F_StonesPreview");
    Click(window, "FL8F_StonesCreate");
    EXPECT_FALSE(fills::BitmapFillWizardOpen);
    // Still the one call from the first half: creating writes to the document and leaves the main
    // window's preview alone.
    EXPECT_EQ(previews, 1);
    const std::vector<FoundStone> stones = host.Stones();
    ASSERT_EQ(static_cast<int>(stones.size()), placed);
    const QImage exported = ExportedPicture();
    // Per stone ID, the sum of the brightness under its stones and their number. A new entry
    // starts at zero for both.
    std::map<int, std::pair<double, int>> brightnessById;
    for (const FoundStone& stone : stones) {
        EXPECT_TRUE(InsidePicture(stone.X, stone.Y)) << stone.X << ", " << stone.Y;
        auto& [sum, count] = brightnessById[stone.ID];
        sum += Brightness(PictureAt(exported, stone.X, stone.Y));
        ++count;
    }
    // Has to stop the test on failure: the lambda below looks up by ID, and a missing one would be
    // added with a count of zero and divided by it.
    ASSERT_EQ(brightnessById.size(), 3u);
    const auto mean = [&](int id) { return brightnessById[id].first / brightnessById[id].second; };
    // Brightness must fall as size grows: 1 mm stones lie on the lightest parts, 3 mm on the
    // darkest.
    EXPECT_GT(mean(Stone1mm.ID), mean(Stone2mm.ID));
    EXPECT_GT(mean(Stone2mm.ID), mean(Stone3mm.ID));
    SaveArtifact(*host.doc, "bitmap-stones-by-size");
}

TEST_F(WizardTest, TheUpdateButtonReplacesTheShapesStonesInThePreview) {
    TQX3BitmapFillFm* window = Open();
    ASSERT_NE(window, nullptr);
    Click(window, "FL8F_StonesPreview");
    Click(window, "FL8F_StonesSendToPreview");
    ASSERT_EQ(shapes::PreviewShapes->ShapeCount(), 1);
    const int first = shapes::PreviewShapes->StoneCount();

    window = Open();
    ASSERT_NE(window, nullptr);
    // Wider spacing and a turned grid make the second result differ from the first, so that a
    // replaced entry can be told from a kept or an added one.
    Control<controls::TVortaSpinEdit>(window, "FL8F_DX")->SetValue(2.0);
    Control<controls::TVortaSpinEdit>(window, "FL8F_Angle")->SetValue(30);
    Click(window, "FL8F_StonesPreview");
    // Read before the update is pressed, as the result button ends the work with this window.
    const int second = window->Shapes().StoneCount();
    Click(window, "FL8F_StonesPreviewUpdate");
    EXPECT_EQ(shapes::ResultMode, shapes::ResultUpdatePreview);
    // One call from sending, one from updating.
    EXPECT_EQ(previews, 2);
    // The same picture: its entry now holds the new stones only.
    EXPECT_EQ(shapes::PreviewShapes->ShapeCount(), 1);
    EXPECT_EQ(shapes::PreviewShapes->StoneCount(), second);
    // Fewer stones prove that the new spacing took effect and that the old stones are gone.
    EXPECT_LT(second, first);
}

// Checks against re-entry: the placing run lets window messages through, so a click or a close can
// arrive in the middle of it and must be ignored.
TEST_F(WizardTest, CommandsAndClosingWaitWhileAnApplyLetsMessagesThrough) {
    TQX3BitmapFillFm* window = Open();
    ASSERT_NE(window, nullptr);
    Click(window, "FL8F_StonesPreview");
    const int placed = window->Shapes().StoneCount();
    // While the next run lets window messages through, the user presses
    // every button and closes the window.
    int interruptions = 0;
    // Runs inside the placing run. It uses the plain click() because the fixture's Click would
    // also process events and nest a further loop.
    platform::SetPendingMessagesHandler([&] {
        ++interruptions;
        for (const char* name : {"FL8F_StonesCreate", "FL8F_StonesSendToPreview", "FL8F_DOTsPreview"})
            Control<QPushButton>(window, name)->click();
        window->close();
    });
    Click(window, "FL8F_StonesPreview");
    // The handler above holds references to this test's locals, so it must be replaced before they
    // go out of scope.
    platform::SetPendingMessagesHandler([] { QApplication::processEvents(); });
    // Without at least one interruption the checks below would prove nothing.
    EXPECT_GT(interruptions, 0);
    EXPECT_TRUE(fills::BitmapFillWizardOpen);
    EXPECT_TRUE(window->isVisible());
    // An unchanged count shows that the dots preview pressed in between did not replace the
    // stones.
    EXPECT_EQ(window->Shapes().StoneCount(), placed);
    EXPECT_TRUE(host.Stones().empty());
    EXPECT_EQ(shapes::PreviewShapes->StoneCount(), 0);
    // The block ends with the run: the same button now works.
    Click(window, "FL8F_StonesCreate");
    EXPECT_EQ(static_cast<int>(host.Stones().size()), placed);
}

TEST_F(WizardTest, ColourDotsTakeThePicturesColourAtTheirCentres) {
    TQX3BitmapFillFm* window = Open();
    ASSERT_NE(window, nullptr);
    Control<QComboBox>(window, "FL8F_StoneMethodCB")->setCurrentIndex(fills::BitmapMethodColor);
    // Called directly, so the test does not depend on setCurrentIndex running the handler that
    // enables and disables the controls.
    window->StoneMethodCBChange();
    for (const char* name : {"FL8F_DOTsMaxR", "FL8F_DOTsCount", "FL8F_DOTsRandomize", "InvertStoneSize"})
        EXPECT_FALSE(Enabled(window, name)) << name;
    // Colour dots have one size, so only the smaller size field stays in use; it sets the diameter
    // of 1.5 mm checked below.
    EXPECT_TRUE(Enabled(window, "FL8F_DOTsMinR"));
    Control<controls::TVortaSpinEdit>(window, "FL8F_DOTsMinR")->SetValue(1.5);
    Click(window, "FL8F_DOTsPreview");
    // Colour dots can only be created in the document; both ways into the stone preview stay
    // closed.
    EXPECT_TRUE(Enabled(window, "FL8F_StonesCreate"));
    EXPECT_FALSE(Enabled(window, "FL8F_StonesSendToPreview"));
    EXPECT_FALSE(Enabled(window, "FL8F_StonesPreviewUpdate"));
    // The main window's choice is not touched by the dots' own sizes.
    EXPECT_EQ(shapes::StoneFilter.Count, 3);
    SaveScreenshot(window, "wizard-colour-dots");
    Click(window, "FL8F_StonesCreate");
    const std::vector<Dot> dots = Dots(host);
    ASSERT_GT(dots.size(), 800u);
    EXPECT_TRUE(host.Stones().empty());
    // Each dot against the mean of the exported picture's pixels within a
    // quarter of its diameter (7 x 7 pixels here) around its centre.
    const QImage exported = ExportedPicture();
    int close = 0;
    for (const Dot& dot : dots) {
        EXPECT_TRUE(InsidePicture(dot.x, dot.y)) << dot.x << ", " << dot.y;
        EXPECT_NEAR(dot.d, 1.5, 0.01);
        // Centres on a pixel border may read either neighbour.
        bool matches = false;
        // A shift of 0.01 mm is a tenth of a pixel, so it changes the pixel read only for a centre
        // that lies practically on a border. The four combinations cover both neighbours on each
        // axis.
        for (double ox : {-0.01, 0.01})
            for (double oy : {-0.01, 0.01}) {
                // A quarter of 1.5 mm is 0.375 mm or 3.75 pixels, taken as 3 whole pixels to each
                // side.
                const QColor expected = PictureMean(exported, dot.x + ox, dot.y + oy, 3);
                matches = matches || (std::abs(expected.red() - dot.colour.red()) <= 6 &&
                                      std::abs(expected.green() - dot.colour.green()) <= 6 &&
                                      std::abs(expected.blue() - dot.colour.blue()) <= 6);
            }
        close += matches ? 1 : 0;
    }
    // Up to a twentieth of the dots may miss the tolerance: of 1000, at least 951 must match.
    EXPECT_GT(close, static_cast<int>(dots.size() * 0.95));
    SaveArtifact(*host.doc, "bitmap-colour-dots");
}

TEST_F(WizardTest, RandomizedDotsArePackedApartInsideThePicture) {
    TQX3BitmapFillFm* window = Open();
    ASSERT_NE(window, nullptr);
    Control<QCheckBox>(window, "FL8F_DOTsRandomize")->setChecked(true);
    // For randomized dots this is the gap to keep between their edges.
    Control<controls::TVortaSpinEdit>(window, "FL8F_DX")->SetValue(0.2);
    Click(window, "FL8F_DOTsPreview");
    SaveScreenshot(window, "wizard-random-dots");
    Click(window, "FL8F_StonesCreate");
    const std::vector<Dot> dots = Dots(host);
    ASSERT_GT(dots.size(), 300u);
    std::set<long> sizes;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // Sizes are kept as whole tenths of a millimetre, so rounding noise does not make one size
        // look like several.
        sizes.insert(std::lround(dots[i].d * 10));
        EXPECT_TRUE(InsidePicture(dots[i].x, dots[i].y));
        // Each pair is checked once. The centre distance less both radii is the gap, so dots of 1
        // and 2 mm need centres at least 1.5 + 0.19 = 1.69 mm apart; the last 0.01 mm allows for
        // rounding.
        for (std::size_t j = i + 1; j < dots.size(); ++j)
            ASSERT_GE(std::hypot(dots[i].x - dots[j].x, dots[i].y - dots[j].y) - (dots[i].d + dots[j].d) / 2, 0.19);
    }
    // Both sizes occur, 1 mm and 2 mm, and nothing in between.
    EXPECT_EQ(sizes, (std::set<long>{10, 20}));
}

TEST_F(WizardTest, AnApplyThatPlacesNothingEndsInTheWarningAndCloses) {
    TQX3BitmapFillFm* window = Open();
    ASSERT_NE(window, nullptr);
    // No stones chosen: the stones are refused, the dots bring their own sizes.
    chosen = shapes::TFilterStones{};
    Click(window, "FL8F_StonesPreview");
    EXPECT_TRUE(host.Shown(fills::SelectStonesText));
    EXPECT_FALSE(Enabled(window, "FL8F_StonesCreate"));
    // Dots far larger than the picture: none fits on the grid.
    Control<controls::TVortaSpinEdit>(window, "FL8F_DOTsMinR")->SetValue(900);
    Control<controls::TVortaSpinEdit>(window, "FL8F_DOTsMaxR")->SetValue(1000);
    Click(window, "FL8F_DOTsPreview");
    EXPECT_EQ(window->Shapes().StoneCount(), 0);
    // The button works after a dots run even with nothing placed; that is how the user gets the
    // warning.
    Click(window, "FL8F_StonesCreate");
    EXPECT_TRUE(host.Shown(fills::NoStonesCreatedText));
    EXPECT_EQ(shapes::ResultMode, shapes::ResultNothing);
    EXPECT_FALSE(fills::BitmapFillWizardOpen);
    EXPECT_EQ(Dots(host).size(), 0u);
}

TEST_F(WizardTest, AFailedExportOpensTheWizardWithoutAPictureAndSaysSo) {
    // The export is made to fail at three different steps, and each must end the same way.
    for (const char* operation : {"IVGApplication.NewExportSettings", "IVGDocument.BitmapFileExport",
                                  "HostExportJob.Complete"}) {
        SCOPED_TRACE(operation);
        // A message left from the previous pass would otherwise satisfy the check for the text.
        host.messages.Clear();
        // A picture left from an earlier start must not be sampled.
        const std::filesystem::path stale = platform::MapPath(fills::SelectionBitmapFileName);
        std::filesystem::create_directories(stale.parent_path());
        QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(stale.string()), "BMP");
        host.app->Diagnostics().FailOperation(operation, "export failed");
        TQX3BitmapFillFm* window = Open();
        // Cleared before the assertion can leave the test, so the failure applies to this opening
        // alone.
        host.app->Diagnostics().ClearFailures();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(host.Shown(fills::NoBitmapText));
        EXPECT_FALSE(std::filesystem::exists(stale));
        // Every sample is white: one size everywhere, the smallest.
        Click(window, "FL8F_StonesPreview");
        std::set<int> ids;
        for (const auto& stone : window->Shapes().GetShape(0).Fill().GetPath(0).Stones()) ids.insert(stone.ID);
        EXPECT_EQ(ids, std::set<int>{Stone1mm.ID});
        // The next pass needs a wizard that starts anew; a start while this one is open would only
        // bring it forward.
        window->close();
        QApplication::processEvents();
        EXPECT_FALSE(fills::BitmapFillWizardOpen);
    }
}

TEST_F(WizardTest, LengthsFollowTheMainWindowsUnitAsMillimetresOrInches) {
    // As the main window itself shows lengths: item 0 millimetres, anything else inches.
    struct Case {
        int units;
        controls::TVortaConvertType expected;
    };
    // Covers -1 as well, the value a combo box gives when no item is selected.
    for (const Case& c : {Case{0, controls::ctMM}, Case{1, controls::ctInch}, Case{2, controls::ctInch}, Case{-1, controls::ctInch}}) {
        EXPECT_EQ(fills::BitmapWizardUnits(c.units), c.expected);
        TQX3BitmapFillFm* window = Open(c.units);
        ASSERT_NE(window, nullptr);
        auto* dx = Control<controls::TVortaSpinEdit>(window, "FL8F_DX");
        // Values are set in millimetres whatever the unit. 25.4 is shown as 1.0000 in inches, with
        // four decimals, or as 25.40 in millimetres, with two.
        dx->SetValue(25.4);
        EXPECT_EQ(dx->ConvertTo(), c.expected);
        EXPECT_EQ(dx->text(), c.expected == controls::ctInch ? QString("1.0000") : QString("25.40"));
        // An angle is not a length, so it must not be converted even when the lengths are in
        // inches.
        EXPECT_EQ(Control<controls::TVortaSpinEdit>(window, "FL8F_Angle")->ConvertTo(), controls::ctMM);
        // The factor from millimetres to the unit shown.
        EXPECT_DOUBLE_EQ(Control<controls::TVortaSpinEdit>(window, "FL8F_DOTsMinR")->Koef(),
                         c.expected == controls::ctInch ? 1 / 25.4 : 1.0);
        // Without this the next Open would find the window still open and keep the old unit.
        fills::ReleaseBitmapFillWizard();
    }
}

TEST_F(WizardTest, TransparentColourControlsPickingAndTheColourText) {
    struct Case {
        const char* text;
        int colour;
    };
    // The lowest byte is red and the highest blue, so FF0000 is blue. Text that is not hexadecimal
    // gives white, and letter case does not matter.
    for (const Case& c : {Case{"0000FF", 0x0000FF}, Case{"FF0000", 0xFF0000}, Case{"", 0xFFFFFF},
                          Case{"xyz", 0xFFFFFF}, Case{"1A2b3C", 0x1A2B3C}})
        EXPECT_EQ(fills::HexTextColor(c.text), c.colour) << c.text;
    TQX3BitmapFillFm* window = Open();
    ASSERT_NE(window, nullptr);
    auto* use = Control<QCheckBox>(window, "UseTransparentColor");
    const char* const followers[] = {"PickTransparentColorButton", "AccuracyLabel", "TransparentColorImage",
                                     "AccuracyTrackBar"};
    // At first the swatch shows its colour; the button, the track bar and the label wait for the check box.
    for (const char* name : followers)
        EXPECT_EQ(Enabled(window, name), std::string_view(name) == "TransparentColorImage") << name;
    use->setChecked(true);
    for (const char* name : followers) EXPECT_TRUE(Enabled(window, name));
    use->setChecked(false);
    // Unlike at the first opening, the swatch is now disabled along with the others.
    for (const char* name : followers) EXPECT_FALSE(Enabled(window, name)) << name;
    use->setChecked(true);
    EXPECT_EQ(Control<QSlider>(window, "AccuracyTrackBar")->value(), 10);
    // The swatch shows the text's colour: 0000FF is red.
    auto* hex = Control<QLineEdit>(window, "EColorHex");
    hex->setText("0000FF");
    const QImage swatch = Control<QLabel>(window, "TransparentColorImage")->pixmap().toImage();
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(255, 0, 0));
    // The corner belongs to the swatch's black frame, not to its filling.
    EXPECT_EQ(swatch.pixelColor(0, 0), QColor(0, 0, 0));
    hex->setText("");
    EXPECT_EQ(Control<QLabel>(window, "TransparentColorImage")->pixmap().toImage().pixelColor(20, 10),
              QColor(255, 255, 255));

    // Picking: the colour under the mouse goes into the text until a click.
    Click(window, "PickTransparentColorButton");
    EXPECT_TRUE(host.Shown(fills::PickTransparentText));
    EXPECT_TRUE(window->PickMode());
    controls::TVortaPreviewImage* image = window->PreviewImage();
    // A point well inside the photograph, (30, 50) in the document, turned into the preview's
    // pixel coordinates.
    const QPoint inside = image->GetCanvasCoordinate(PictureLeft + 20, PictureBottom + 30);
    const QColor under = image->Picture().pixelColor(inside);
    QMouseEvent move(QEvent::MouseMove, QPointF(inside), image->mapToGlobal(QPointF(inside)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(image, &move);
    // Red goes into the low byte, as in the text: a pure red pixel gives 0x0000FF and, padded to
    // six digits, the text 0000FF.
    const int picked = under.red() | under.green() << 8 | under.blue() << 16;
    EXPECT_EQ(hex->text(), QString("%1").arg(picked, 6, 16, QLatin1Char('0')).toUpper());
    // The left button is the one released, and no button is still held. This release ends the
    // picking.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(inside), image->mapToGlobal(QPointF(inside)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(image, &release);
    EXPECT_FALSE(window->PickMode());
    SaveScreenshot(window, "wizard-transparent-colour");
}

TEST_F(WizardTest, ParametersComeBackAtTheNextStartTheTransparentColourDoesNot) {
    TQX3BitmapFillFm* window = Open();
    ASSERT_NE(window, nullptr);
    Control<controls::TVortaSpinEdit>(window, "FL8F_DX")->SetValue(0.7);
    Control<QCheckBox>(window, "FL8F_Shifted")->setChecked(true);
    Control<QCheckBox>(window, "InvertStoneSize")->setChecked(true);
    Control<QCheckBox>(window, "UseTransparentColor")->setChecked(true);
    Control<QLineEdit>(window, "EColorHex")->setText("123456");
    // Esc closes the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(Control<QWidget>(window, "Dummy"), &escape);
    // Lets any closing work still waiting in the event queue finish before the flag is read.
    QApplication::processEvents();
    EXPECT_FALSE(fills::BitmapFillWizardOpen);

    window = Open();
    ASSERT_NE(window, nullptr);
    // The placing parameters outlive the window that was closed.
    EXPECT_DOUBLE_EQ(Control<controls::TVortaSpinEdit>(window, "FL8F_DX")->Value(), 0.7);
    EXPECT_TRUE(Control<QCheckBox>(window, "FL8F_Shifted")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(window, "InvertStoneSize")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(window, "UseTransparentColor")->isChecked());
    // The transparent colour starts again at white, with its check box off.
    EXPECT_EQ(Control<QLineEdit>(window, "EColorHex")->text(), QString("FFFFFF"));
}

}  // namespace
}  // namespace glimra::test
