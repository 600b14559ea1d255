// The live window: every loaded, shown form of the toolkit drawn as a top-level window with Qt 6
// Widgets, each control as a matching widget, the editor kit's windows and the toolbar drawn
// from their models; a person's mouse and keys go back into the model as the toolkit's events.
//
// The event loop stays the toolkit's (platform/system/eventloop.h), on its one thread: the
// presenter installs itself as the loop's event pump. At every DoEvents it lets Qt handle what
// arrived (without waiting), then brings every window in line with the model; in the loop's
// idle wait (WaitForEvents) it sleeps in Qt's own wait. Qt never runs a handler of the
// program: what a person does is posted into the toolkit's queue as the same input that tests
// and session scripts give (forms/input.h: UserClick, UserChoose, UserType, UserScroll,
// UserClose; the toolbar's and the editor's own), so events come in the order the headless
// tests see. Qt's widgets only show the model: they never change themselves on input.
//
// Geometry: 15 twips a pixel. A form's client area lies at its client place on the screen, a
// menu bar above it when the form has visible menus; forms off the screen, hidden or not loaded
// have no window.
#pragma once
#include <QFont>
#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace forms {
class Control;
class Form;
}  // namespace forms

namespace present {

class DocumentSheets;

// Whether Qt can open its windows in this process, asked before Start without risking the
// process (Qt ends a process whose display it cannot reach): "" when it can, else why not (Qt's
// own word on it when it gave one). Each call asks a child process; "" once Qt runs here.
std::string WhyNoWindows();
// Starts the live window: makes Qt's application object when there is none (the platform
// comes from QT_QPA_PLATFORM, e.g. "offscreen" under test) and installs the event pump.
void Start();
// Removes the pump and every window (Qt's application object stays for the process).
void Stop();
bool Running();
// A replay to be watched: the window pauses ms (showing the windows, in Qt's wait) after each
// step of a session script that the program took. 0, the default, never pauses.
void SetPace(int ms);

// Brings every window in line with the model now (the pump does it at every round).
void Sync();
// Lets Qt handle what has arrived (input, paints), without waiting.
void ProcessQtEvents();

// The window of a form (its client area, the parent of its controls' widgets) and the widget
// of a control, or nullptr when it has none (not shown, windowless kinds without a view).
QWidget* ClientOf(const forms::Form& form);
QWidget* WindowOf(const forms::Form& form);
QWidget* WidgetOf(const forms::Control& control);
// The tools of a toolbar control's window as it draws them: each tool's place (pixels of the
// toolbar's widget) and, for a box, the room its text has, the font and the text it shows.
struct ShownTool {
    std::string name;
    QRect place;
    QRect textRoom;  // empty for a button
    QFont font;
    QString text;
};
std::vector<ShownTool> ShownTools(const forms::Control& toolbar);

// The word processor stand-in's main window, showing its active document (nullptr while it
// does not run, its window is hidden or it has no document open).
QWidget* WordProcessorWindow();
// The active document's sheets as that window shows them (word_document.h), nullptr without it.
const DocumentSheets* WordProcessorSheets();
// The word processor's print preview while it is shown (nullptr otherwise), and the pages it
// shows: rendered by LibreOffice beside the loop, 0 until they are made or without LibreOffice.
QWidget* WordPreviewWindow();
int WordPreviewPages();
// The help viewer's window while help is open (nullptr otherwise): the help's title, the
// topic's title and text; on top of the other windows when the topic was asked for in the
// help window "W95TOP", but never above a dialog (a form shown modally, a message box, a file
// dialog, the word processor's dialogs). Its close box closes help.
QWidget* HelpViewerWindow();

// After the program has ended (rt::ProcessEnded): its forms' windows go, and the word processor,
// which outlives it (word::OutliveTheProcess), keeps its window with its documents, the help
// window beside it, until the person closes it and answers its questions to save the changed
// documents. Returns when the word processor has ended, at once when it shows no window.
void OutlastTheProgram();

}  // namespace present
