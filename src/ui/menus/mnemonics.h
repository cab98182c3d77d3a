#pragma once

class QMenu;

// Gives every item of a menu (and of its submenus) that has none a letter
// that picks it with the keyboard: the first letter of one of its words not
// taken by another item, else any letter of it not taken. Marks already
// there stay, and an escaped "&&" stays an "&".
namespace Mnemonics {

void assign(QMenu &menu);

} // namespace Mnemonics
