#pragma once

class QWidget;

namespace platform {
class FontChooser;
}

namespace commands {

// Font: on OK in the chooser the view takes a copy of the chosen font, its colour as the text
// colour. Cancel changes nothing.
void chooseFont(QWidget* owner, platform::FontChooser& chooser, QWidget& view);

} // namespace commands
