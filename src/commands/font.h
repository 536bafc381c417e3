#pragma once

class QWidget;

namespace platform {
class FontDialog;
}

namespace commands {

// Font: on OK in the chooser the view takes a copy of the chosen font, its colour as the text
// colour. Cancel changes nothing.
void chooseFont(platform::FontDialog& chooser, QWidget& view);

} // namespace commands
