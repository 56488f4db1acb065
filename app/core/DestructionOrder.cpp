/*
 * Lists the members in the reverse of the order TForm1 creates them.
 */
#include "DestructionOrder.h"

const std::vector<std::string>& form1DestructionOrder()
{
    static const std::vector<std::string> order = {
        "Button1", "Label6", "Label5", "Label4", "Label3", "Label2", "Label1", "tbarang", "ZConnection1",
    };
    return order;
}
