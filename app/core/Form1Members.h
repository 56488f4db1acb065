#pragma once

#include "DestructionOrder.h"

#include <string>
#include <utility>

// Every shell's TForm1 has the same members under the same names; these reach them by the names
// the stored definition and the destruction order use.

// 0 for "Label1" up to 5 for "Label6"; std::logic_error for any other name.
int form1LabelIndex(const std::string& name);

template <class Form>
auto& form1Label(Form& form, const std::string& name)
{
    decltype(form.Label1)* const labels[] = {&form.Label1, &form.Label2, &form.Label3,
                                             &form.Label4, &form.Label5, &form.Label6};
    return *labels[form1LabelIndex(name)];
}

// Cleared before the delete: what the member's destructor sets off (a focused window's parent
// gets the focus) finds the member gone, not half destroyed.
template <class Member>
void releaseMember(Member*& member)
{
    delete std::exchange(member, nullptr);
}

// Frees the members in form1DestructionOrder(), each pointer cleared: the connection goes last.
template <class Form>
void destroyForm1Members(Form& form)
{
    for (const std::string& name : form1DestructionOrder()) {
        if (name == "Button1")
            releaseMember(form.Button1);
        else if (name == "tbarang")
            releaseMember(form.tbarang);
        else if (name == "ZConnection1")
            releaseMember(form.ZConnection1);
        else
            releaseMember(form1Label(form, name));
    }
}
