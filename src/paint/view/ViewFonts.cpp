// The editor's two faces.
#include "paint/view/ViewFonts.h"

namespace vornlet {

QFont SheetFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    // The hint guides the choice of a substitute where the named face is missing. A pixel size
    // does not depend on the screen's resolution.
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setPixelSize(11);
    return font;
}

QFont FixedsysFont() {
    QFont font(QStringLiteral("Fixedsys"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    return font;
}

}  // namespace vornlet
