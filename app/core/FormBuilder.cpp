/*
 * Scales a form definition to the screen and has a FormHost create it. layoutFor works on a copy,
 * so the shared definition stays as stored. buildForm then creates the window, its controls and
 * finally the connection.
 */
#include "FormBuilder.h"

#include "Scaling.h"
#include "TZConnection.h"
#include "TZQuery.h"

FormLayout layoutFor(const FormDefinition& definition, int screenPixelsPerInch,
                     const TextHeightMeasure& measureTextHeight)
{
    FormLayout layout{definition.window, definition.controls};
    WindowDefinition& window = layout.window;
    // At the design resolution nothing is scaled and the font is not measured.
    if (screenPixelsPerInch == window.designPixelsPerInch)
        return layout;

    // The outer size grows with the resolution, or the scaled content would run out of the window.
    window.outerWidth = mulDiv(window.outerWidth, screenPixelsPerInch, window.designPixelsPerInch);
    // At 192 pixels per inch against 96, an outer size of 681 by 371 becomes 1362 by 742.
    window.outerHeight = mulDiv(window.outerHeight, screenPixelsPerInch, window.designPixelsPerInch);
    window.fontHeight = scaledFontHeight(window.fontHeight, screenPixelsPerInch, window.designPixelsPerInch);
    // Measured with the font height already scaled, since the controls follow the text's real
    // growth and not the ratio of resolutions.
    const int measured = measureTextHeight(window.fontName, window.fontHeight);
    for (ControlDefinition& control : layout.controls) {
        const Bounds scaled = scaledBounds({control.left, control.top, control.width, control.height},
                                           measured, window.designTextHeight);
        control.left = scaled.left;
        control.top = scaled.top;
        control.width = scaled.width;
        control.height = scaled.height;
    }
    return layout;
}

void buildForm(const FormDefinition& definition, FormHost& host, TZConnection& connection, TZQuery& query)
{
    const FormLayout layout = layoutFor(definition, host.screenPixelsPerInch(),
        [&host](const std::string& fontName, int fontHeight) { return host.measureTextHeight(fontName, fontHeight); });

    // The window comes first because the host needs its font and line height for the labels.
    host.createWindow(layout.window);
    for (const ControlDefinition& control : layout.controls) {
        if (control.kind == ControlKind::Label)
            host.createLabel(control);
        else
            host.createButton(control);
    }

    connection.beginLoading();
    connection.applySettings(definition.connection);   // the account overrides apply when it connects
    query.setConnection(&connection);
    // Comes last, when the settings are in place and the query has its connection. An exception
    // from here leaves buildForm, and the TForm1 constructor frees what was made.
    connection.Loaded();
}
