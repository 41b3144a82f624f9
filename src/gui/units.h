// Twips (1/1440 inch) and points (1/72 inch), the model's units, as pixels
// at a screen's dpi and back, rounded to the nearest.
#pragma once

namespace kestrova::gui {

int TwipsToPixels(int twips, double dpi);
int PixelsToTwips(int pixels, double dpi);
int PointsToPixels(double points, double dpi);

}  // namespace kestrova::gui
