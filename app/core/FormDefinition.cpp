/*
 * Holds the main window's definition as data: geometry, texts, handler name and connection
 * settings. makeForm1 fills it in once, and buildForm reads it to create the form. Names here must
 * match the ones TForm1 knows, or the build throws std::logic_error.
 */
#include "FormDefinition.h"

#include "BuildConfig.h"

namespace {

ControlDefinition label(const char* name, int top, std::string text)
{
    // Width 0 is a placeholder: autoSize makes the host size the label to its text.
    ControlDefinition label{ControlKind::Label, name, 32, top, 0, 19, std::move(text), false, -1, {}};
    label.autoSize = true;
    return label;
}

FormDefinition makeForm1()
{
    FormDefinition form;
    form.window.name = "Form1";
    form.window.caption = "Tarsilo";
    form.window.left = 196;
    form.window.top = 132;
    form.window.outerWidth = 681;
    form.window.outerHeight = 371;
    form.window.fontName = "Times New Roman";
    form.window.fontHeight = -16;

    ControlDefinition button{ControlKind::Button, "Button1", 32, 168, 153, 33, "UPDATE URL ", false, -1, {}};
    // Tab order 0 also gives the button the focus when it is created.
    button.tabOrder = 0;
    // createButton compares this text with the one handler it can connect.
    button.onClick = "Button1Click";

    // Controls are created in this order, so the labels exist before the button.
    form.controls = {
        label("Label1", 32, std::string("Tarsilo Sarvelo pada ") + buildconfig::webReportDomain),
        label("Label2", 64, "1. Pastikan program Sarvelo sudah berjalan"),
        label("Label3", 96, "2. Pastikan ini hanya dibuka pada komputer server (localhost)"),
        label("Label4", 128, "3. Setelah menjalankan ini, restart komputer"),
        label("Label5", 248, "Info Tambahan Utk Pengguna Brantiko"),
        label("Label6", 272, "Untuk anda yang tidak bisa akses dari android, silahkan download update terbaru dari playstore"),
        button,
    };

    form.connectionName = "ZConnection1";
    form.queryName = "tbarang";
    form.connection.protocol = "mysql";
    form.connection.hostName = "localhost";
    form.connection.database = "toko_1_3";
    form.connection.user = "root";
    form.connection.connected = true;
    return form;
}

} // namespace

const FormDefinition& form1Definition()
{
    // Built on the first call and shared afterwards; the reference stays valid until the program
    // exits.
    static const FormDefinition definition = makeForm1();
    return definition;
}
