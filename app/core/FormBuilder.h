#pragma once

#include "FormDefinition.h"

#include <functional>
#include <string>

class TZConnection;
class TZQuery;

// What a toolkit provides to turn a form definition into a window.
class FormHost {
public:
    virtual ~FormHost() = default;
    virtual int screenPixelsPerInch() const = 0;
    // Height of the text "0" in the font (fontHeight negative: character height in pixels).
    virtual int measureTextHeight(const std::string& fontName, int fontHeight) const = 0;
    virtual void createWindow(const WindowDefinition& window) = 0;
    virtual void createLabel(const ControlDefinition& label) = 0;
    virtual void createButton(const ControlDefinition& button) = 0;
};

struct FormLayout {
    WindowDefinition window;
    std::vector<ControlDefinition> controls;
};

using TextHeightMeasure = std::function<int(const std::string& fontName, int fontHeight)>;

// The definition as it is to appear on a screen of screenPixelsPerInch: position kept, outer size
// and font scaled by the resolution, and the controls scaled when the font's text height changed.
FormLayout layoutFor(const FormDefinition& definition, int screenPixelsPerInch,
                     const TextHeightMeasure& measureTextHeight);

// Creates the window and its controls in the stored order, then the components; the
// connection opens once everything is loaded, so a failure aborts the build.
void buildForm(const FormDefinition& definition, FormHost& host, TZConnection& connection, TZQuery& query);
