#pragma once
// Pointer, function keys, printing a window and printing a note: the window helpers of the shared module.

#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace core {

class TallosMod;

void Set_hourglass();
void Reset_pointer();
void Set_ibeam();

// Whether a key code is one of the function keys F1 to F12 (key codes 112 to 123).
bool Is_function_key(int keyCode);
// Types the text of function key F1 to F12 from the settings row into the
// focused control. "&DATE" and "&TIME" type the current date and time.
void Send_function_key(TallosMod& mod, int keyCode);
// The text that Send_function_key types for a function-key text, before its leading blanks go.
QString Function_key_text(const QString& stored);

// Asks "Is your printer ready?" and, on OK, prints the window's image; a print that fails says so,
// naming the printer and why.
void Ask_print_form(QWidget* window);

// Direct printing of Note_print_text, with the note variables of the module.
void Printer_metrics(TallosMod& mod, QPrinter& printer);
void Print_note(TallosMod& mod);
void Print_note(TallosMod& mod, QPrinter& printer);
// The same on a painter already begun on the printer, which stays open for what follows the note
// (a picture below it); false after the box when nothing could be printed.
bool Print_note(TallosMod& mod, QPrinter& printer, QPainter& painter);
// The note printer's failure box: error 482, the printer and the reason under it.
void Show_printer_error(const QPrinter& printer, const QString& reason);
// How many characters of the line to print; a CR LF in the line becomes two blanks.
int Note_break(QString& line);

}  // namespace core
