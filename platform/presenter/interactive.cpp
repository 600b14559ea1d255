#include "platform/presenter/interactive.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <map>
#include <sstream>

#include "platform/forms/filedialog.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/script.h"
#include "platform/presenter/internal.h"
#include "platform/presenter/presenter.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/word/control.h"

namespace present {
namespace {

// The longest sleep in Qt's wait while a modal form waits for the person: timers of the
// program still tick at this pace when nothing happens.
constexpr int kInputWaitMs = 100;

QMessageBox::StandardButton QtButton(int number) {
    static const std::map<int, QMessageBox::StandardButton> kButtons = {
        {forms::vbOK, QMessageBox::Ok},         {forms::vbCancel, QMessageBox::Cancel},
        {forms::vbAbort, QMessageBox::Abort},   {forms::vbRetry, QMessageBox::Retry},
        {forms::vbIgnore, QMessageBox::Ignore}, {forms::vbYes, QMessageBox::Yes},
        {forms::vbNo, QMessageBox::No}};
    auto it = kButtons.find(number);
    return it == kButtons.end() ? QMessageBox::Ok : it->second;
}

QMessageBox::Icon QtIcon(int icon) {
    switch (icon) {
        case forms::vbCritical:
            return QMessageBox::Critical;
        case forms::vbQuestion:
            return QMessageBox::Question;
        case forms::vbExclamation:
            return QMessageBox::Warning;
        case forms::vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A message box; its answer is the number of the button pressed (Esc: Cancel or No when the
// box has one, else its only button).
op::Answer AskMessage(const op::Shown& q, const std::vector<int>& buttons) {
    QMessageBox box;
    box.setWindowTitle(ToQString(q.title));
    box.setText(ToQString(q.text));
    box.setIcon(QtIcon(q.icon));
    std::map<QAbstractButton*, int> numbers;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QAbstractButton* b = box.addButton(QtButton(buttons[i]));
        numbers[b] = buttons[i];
        if (static_cast<int>(i) + 1 == q.defaultButton) box.setDefaultButton(static_cast<QPushButton*>(b));
        if (buttons[i] == forms::vbCancel || (buttons[i] == forms::vbNo && buttons.size() == 2))
            box.setEscapeButton(b);
    }
    if (buttons.size() == 1) box.setEscapeButton(box.buttons().front());
    GiveDialogLook(&box);
    box.exec();
    op::Answer a;
    auto it = numbers.find(box.clickedButton());
    a.result = it != numbers.end() ? it->second : buttons.back();
    return a;
}

std::string Field(const op::Shown& q, const std::string& name) {
    auto it = q.fields.find(name);
    return it == q.fields.end() ? std::string() : it->second;
}

// The host folder of a program folder, or "" when the machine has none there.
QString HostFolder(const std::string& programPath) {
    if (programPath.empty()) return {};
    try {
        return QString::fromStdString(sys::ResolvePath(programPath));
    } catch (const rt::RtError&) {
        return {};
    }
}

// A host folder as the program names it ("C:\Data", "C:\"); "" for what is no host path (the
// dialog's own entries) or cannot be named.
QString ProgramName(const QString& host) {
    if (!host.startsWith('/')) return {};
    try {
        return ToQString(sys::ProgramPath(QDir::cleanPath(host).toStdString()));
    } catch (const rt::RtError&) {
        return {};
    }
}

// Where the file dialog's side bar keeps each entry's address (a QUrl): its display text and tip
// it sets anew whenever the file system answers about the folder.
constexpr int kSidebarAddressRole = Qt::UserRole + 1;

// Names the folders of one of the dialog's lists as the program does, now and whenever the
// dialog names them anew: each entry that holds a host path or address (in hostRole, where the
// dialog keeps it, a role this leaves alone) shows the program's path as its tip and as its text
// (of a drive's root, only the drive: "C:").
void NameFolders(QAbstractItemModel* model, int hostRole, bool drives) {
    auto name = [model, hostRole, drives] {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QVariant host = index.data(hostRole);
            const QString path =
                ProgramName(host.typeId() == QMetaType::QUrl ? host.toUrl().toLocalFile() : host.toString());
            if (path.isEmpty()) continue;
            const QString text = drives && path.size() == 3 ? path.left(2) : path;
            if (index.data(Qt::DisplayRole).toString() != text) model->setData(index, text, Qt::DisplayRole);
            if (index.data(Qt::ToolTipRole).toString() != path) model->setData(index, path, Qt::ToolTipRole);
        }
    };
    name();
    QObject::connect(model, &QAbstractItemModel::dataChanged, model, name);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, model, name);
    QObject::connect(model, &QAbstractItemModel::modelReset, model, name);
}

// The file dialog works on host paths; what it shows of them, the drives of its side bar (each
// entry's address kept in the role after Qt::UserRole) and the folders of its "Look in" list
// (shown whole), is named as the program names them: C:, Z:, C:\Data.
void ShowProgramNames(QFileDialog& dialog) {
    if (auto* sidebar = dialog.findChild<QAbstractItemView*>("sidebar"); sidebar && sidebar->model())
        NameFolders(sidebar->model(), kSidebarAddressRole, true);
    if (auto* lookIn = dialog.findChild<QComboBox*>("lookInCombo"); lookIn && lookIn->model())
        NameFolders(lookIn->model(), Qt::DisplayRole, false);
}

// The file dialog over host folders, taking a name typed in as the program names files
// (forms::TypedPath, from the folder shown): a folder is gone into, the dialog staying; any other
// name is the answer, which the toolkit checks. A name from "/" or "~" is the host's, and one
// with "*" or "?" filters the list, as the dialog itself takes them. The Open or Save button
// takes a typed name of an existing file or folder (any name in Save As), which the toolkit,
// knowing only host names, would leave disabled ("C:\Data\a.csv", "Sub\a.csv").
class ProgramFileDialog : public QFileDialog {
public:
    // The program path of the name typed, "" when the dialog's own choice stands.
    const std::string& Typed() const { return typed_; }

    // Called once the dialog is set up: the accept button follows the typed name.
    void OfferTypedNames() {
        auto* edit = findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
        if (!edit || !buttons) return;
        // After the toolkit's own check of the text, which was connected first.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this, buttons](const QString& text) {
            QPushButton* ok =
                buttons->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
            if (!ok || ok->isEnabled() || HostName(text)) return;
            const std::string path = TypedProgramPath(text);
            if (!path.empty() && (acceptMode() == AcceptSave || sys::ProgramFileExists(path) ||
                                  sys::ProgramFolderExists(path)))
                ok->setEnabled(true);
        });
    }

    // The text of the File name box.
    QString TypedName() const {
        auto* edit = findChild<QLineEdit*>("fileNameEdit");
        return edit ? edit->text() : QString();
    }
    void SetTypedName(const QString& name) {
        if (auto* edit = findChild<QLineEdit*>("fileNameEdit")) edit->setText(name);
    }

    void accept() override {
        typed_.clear();
        auto* edit = findChild<QLineEdit*>("fileNameEdit");
        const QString text = edit ? edit->text() : QString();
        if (HostName(text)) {
            if (const QStringList files = selectedFiles(); !files.isEmpty() && !HasProgramPath(files.front()))
                return;
            QFileDialog::accept();
            return;
        }
        std::string path = TypedProgramPath(text);
        if (path.empty()) path = FromQ(text);  // the toolkit refuses it when it checks the answer
        if (sys::ProgramFolderExists(path)) {
            setDirectory(HostFolder(path));
            edit->clear();
            return;
        }
        typed_ = path;
        QDialog::accept();
    }

private:
    // A text the dialog itself takes: empty, a host path, a filter.
    static bool HostName(const QString& text) {
        return text.isEmpty() || text.startsWith('/') || text.startsWith('~') || text.contains('*') ||
               text.contains('?');
    }

    // The program path of a name typed in the folder shown; "" for a malformed name or a drive
    // the machine lacks.
    std::string TypedProgramPath(const QString& text) const {
        try {
            return forms::TypedPath(sys::ProgramPath(directory().absolutePath().toStdString()), FromQ(text));
        } catch (const rt::RtError&) {
            return "";
        }
    }

    // False, having said so, for a host file the program cannot name (its name holds a "\\").
    bool HasProgramPath(const QString& host) {
        try {
            sys::ProgramPath(host.toStdString());
            return true;
        } catch (const rt::RtError&) {
            op::Shown refused;
            refused.title = FromQ(windowTitle());
            refused.text = FromQ(host) + "\r\nThe file name is not valid.";
            refused.icon = forms::vbExclamation;
            AskMessage(refused, {forms::vbOK});
            return false;
        }
    }

    static std::string FromQ(const QString& text) { return rt::FromUtf8(text.toStdString()); }

    std::string typed_;
};

op::Answer AskFile(const op::Shown& q, bool save) {
    ProgramFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The toolkit asks about overwriting itself, as the system's dialog does with its flag.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The filters show as the program describes them (its descriptions name the patterns).
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowTitle(ToQString(q.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The machine's drives: C: (the prefix's drive_c) and Z: (the host's root).
    QList<QUrl> drives;
    for (const char* root : {"C:\\", "Z:\\"}) {
        const QString host = HostFolder(root);
        if (!host.isEmpty()) drives << QUrl::fromLocalFile(host);
    }
    dialog.setSidebarUrls(drives);
    // Folders of earlier dialogs (the host's settings) are not the program's.
    dialog.setHistory({});
    // Asked again after a refused name: the dialog's warning first, as the system's dialog
    // shows it, then the dialog in the folder it was left in with the name as the person typed
    // it, to be mended. Else the initial name, which may carry its folder: the dialog starts there.
    // The folder the dialog was left in, what its name box held and the answer it gave.
    static QString left, leftName;
    static std::string answered;
    std::string name = q.text;
    QString start, refusedName;
    if (const std::string warning = Field(q, "warning"); !warning.empty()) {
        op::Shown refused;
        refused.title = q.title;
        refused.text = warning;
        refused.icon = forms::vbExclamation;
        AskMessage(refused, {forms::vbOK});
        // The toolkit gives back the answer; the box held it as typed when it came from here.
        refusedName = answered == name && !leftName.isEmpty() ? leftName : ToQString(name);
        name.clear();
        start = left;
    }
    if (const std::size_t cut = name.find_last_of("\\:"); start.isEmpty() && cut != std::string::npos) {
        start = HostFolder(name.substr(0, cut + 1));
        name.erase(0, cut + 1);
    }
    if (start.isEmpty()) start = HostFolder(Field(q, "initialDir"));
    if (start.isEmpty()) start = HostFolder(sys::CurrentFolder());
    if (!start.isEmpty()) dialog.setDirectory(start);
    QStringList filters;
    std::string filter = Field(q, "filter");
    std::vector<std::string> parts;
    std::stringstream in(filter);
    for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        for (char& c : patterns) {
            if (c == ';') c = ' ';
        }
        filters << ToQString(parts[i] + " (" + patterns + ")");
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = std::atoi(Field(q, "filterIndex").c_str());
        if (index >= 1 && index <= filters.size()) dialog.selectNameFilter(filters[index - 1]);
    }
    if (!name.empty()) dialog.selectFile(ToQString(name));
    ShowProgramNames(dialog);
    dialog.OfferTypedNames();
    if (!refusedName.isEmpty()) dialog.SetTypedName(refusedName);
    GiveDialogLook(&dialog);
    op::Answer a;
    const int done = dialog.exec();
    left = dialog.directory().absolutePath();
    leftName = dialog.TypedName();
    answered.clear();
    a.result = forms::vbCancel;
    if (done != QDialog::Accepted) return a;
    if (!dialog.Typed().empty()) {
        a.value = dialog.Typed();
    } else if (dialog.selectedFiles().isEmpty()) {
        return a;
    } else {
        try {
            a.value = sys::ProgramPath(dialog.selectedFiles().front().toStdString());
        } catch (const rt::RtError&) {
            return a;  // said by the dialog, which does not close on it
        }
    }
    a.result = forms::vbOK;
    answered = a.value;
    return a;
}

op::Answer AskPopup(const op::Shown& q) {
    QMenu menu;
    std::stringstream in(Field(q, "items"));
    const std::string disabled = " (disabled)";
    for (std::string item; std::getline(in, item);) {
        if (item == "-") {
            menu.addSeparator();
            continue;
        }
        bool enabled = true;
        if (item.size() > disabled.size() &&
            item.compare(item.size() - disabled.size(), disabled.size(), disabled) == 0) {
            item.resize(item.size() - disabled.size());
            enabled = false;
        }
        QAction* action = menu.addAction(ToQString(item));
        action->setData(QString::fromStdString(item));
        action->setEnabled(enabled);
    }
    op::Answer a;
    QAction* chosen = menu.exec(QCursor::pos());
    a.result = chosen ? forms::vbOK : forms::vbCancel;
    if (chosen) a.value = chosen->data().toString().toStdString();
    return a;
}

bool AnyWindowShown() {
    for (forms::Form* f : forms::Forms()) {
        if (f->Visible() && f->OnScreen() && f->Enabled()) return true;
    }
    return false;
}

}  // namespace

op::Answer AskPerson(const op::Shown& q) {
    Sync();
    if (q.kind == "PopupMenu") return AskPopup(q);
    if (q.kind == "Input") {
        op::Answer a;
        if (!AnyWindowShown()) return a;
        if (sys::PendingEventCount() == 0) sys::WaitForEvents(kInputWaitMs);
        a.kind = op::kInputQueued;
        return a;
    }
    const WindowsBehindDialog behind;
    if (q.kind == "MsgBox") return AskMessage(q, op::ButtonsOfSet(q.buttons));
    if (q.kind == "FileOpen" || q.kind == "FileSave") return AskFile(q, q.kind == "FileSave");
    if (IsWordDialog(q)) return AskWordDialog(q);
    op::Shown message = q;
    if (message.title.empty()) message.title = q.kind;
    return AskMessage(message, q.buttons == forms::vbOKCancel ? std::vector<int>{forms::vbOK, forms::vbCancel}
                                                              : op::ButtonsOfSet(q.buttons));
}

void UseInteractiveOperator() { op::SetUnexpectedHandler(AskPerson); }

int RunWindowed(const std::function<void()>& start) {
    UseInteractiveOperator();
    word::OutliveTheProcess(true);
    Start();
    int code = 0;
    try {
        if (start) forms::RunAsEvent(start);
        while (!forms::Forms().empty()) {
            forms::DoEvents();
            if (sys::PendingEventCount() == 0) sys::WaitForEvents(kInputWaitMs);
        }
        rt::EndProcess(0);
    } catch (const rt::ProcessEnded& e) {
        code = e.code;
    }
    OutlastTheProgram();
    Stop();
    return code;
}

}  // namespace present
