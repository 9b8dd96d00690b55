/*
 * Shows the preferences in a tabbed dialog and carries them between the settings file, the
 * controls and the main window, which it reaches through PrefsHost. The constructor builds the
 * controls; each show then runs FormShow, which fills them from the file and the host. OK runs
 * Button1Click, which writes the file first and passes the values to the host only if that worked.
 * The flags filling_, pathChanged_ and passwordEdited_ tell changes made by the code from those
 * that need action.
 */
#include "settings/ui/Prefs.h"

#include <sys/stat.h>

#include "common/Errors.h"
#include "common/Guarded.h"
#include "common/HomePath.h"
#include "settings/Password.h"
#include "settings/Settings.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/PasswordBox.h"
#include "settings/ui/PrefsHost.h"
#include "settings/ui/RadioGroup.h"
#include "settings/ui/ScreenCentre.h"
#include "settings/ui/UrlLabel.h"
#include "viewer/model/FolderSearch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

// The resources live in the static library; naming them here keeps the linker from dropping them.
static void InitResources() {
    // The macro declares a function of the global namespace, so this helper has to stay outside
    // lodestar.
    Q_INIT_RESOURCE(resources);
}

namespace lodestar {

namespace {

constexpr int kWidth = 419;
constexpr int kHeight = 278;
constexpr int kHeaderHeight = 28;
constexpr int kButtonStrip = 36;

/// Turns every letter typed into a capital, a to z only: the records' texts are upper-cased
/// the same way before the find text is looked for in them.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Letters are replaced in place, 'a' (97) by 'A' (65), so the text's length and the cursor
    // position stay valid; 'é' is left as it is. The result is Acceptable for any text, so no
    // keystroke is refused, only rewritten.
    State validate(QString& input, int&) const override {
        for (QChar& c : input)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
        return Acceptable;
    }
};

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y, int w = -1) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    // Without a width the label fits its text, which BuildAboutPage relies on to place the web
    // address right behind it.
    if (w > 0)
        label->resize(w, 15);
    else
        label->adjustSize();
    return label;
}

QCheckBox* MakeCheck(const char* name, const QString& text, QWidget* parent, int x, int y,
                     int w = 170) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(x, y, w, 18);
    return box;
}

QSpinBox* MakeSpin(const char* name, QWidget* parent, int low, int high) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    spin->setWrapping(false);
    return spin;
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}
std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

// A path box's text with a leading "~/" turned into the home folder.
QString Expanded(const QString& path) {
    return FromUtf8(ExpandHome(ToUtf8(path)));
}

// Something at the path: what is not a regular file is refused by the load, with a message.
// The bytes are asked as they are.
bool FileExists(const std::string& path) {
    // stat follows symbolic links, so a link to a missing target counts as absent, while a folder
    // counts as present. An empty path is ruled out before the call.
    struct stat st {};
    return !path.empty() && ::stat(ExpandHome(path).c_str(), &st) == 0;
}

}  // namespace

// FormShow puts this text in the box when a password is set; it has eight characters whatever the
// password's length. Button1Click reads the box only after an edit, so the untouched placeholder
// is not hashed as if it were a password.
QString TfPrefs::PasswordPlaceholder() {
    return QStringLiteral("********");
}

TfPrefs::TfPrefs(PrefsHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    // This has to come before BuildAboutPage, which loads its picture from the resources.
    InitResources();
    setObjectName(QStringLiteral("fPrefs"));
    setWindowTitle(QStringLiteral("Prefs"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    QFont dialogFont(QStringLiteral("Arial"));
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    setFixedSize(kWidth, kHeight);

    auto* header = new QFrame(this);
    header->setGeometry(0, 0, kWidth, kHeaderHeight);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    header->setFrameShape(QFrame::StyledPanel);
    auto* title = new QLabel(QStringLiteral("Preferences"), header);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setGeometry(8, (kHeaderHeight - 22) / 2, 300, 22);

    PrefPages = new QTabWidget(this);
    PrefPages->setObjectName(QStringLiteral("PrefPages"));
    // The tabs start at y = 31 and are 278 - 28 - 36 - 3 = 211 high, so they end at 242, where the
    // button strip begins.
    PrefPages->setGeometry(4, kHeaderHeight + 3, kWidth - 8,
                           kHeight - kHeaderHeight - kButtonStrip - 3);
    // The order of these calls fixes the tab indexes. Execute and CurrentPage convert directly
    // between a Page value and an index, so a page moved here must move in the Page enum too.
    BuildFilesPage();
    BuildDisplayPage();
    BuildDateBookPage();
    BuildFiltersPage();
    BuildAboutPage();

    // The 25-pixel buttons are centred in the strip: 278 - 36 + (36 - 25) / 2 = 247, with the half
    // pixel dropped by the integer division.
    const int buttonTop = kHeight - kButtonStrip + (kButtonStrip - 25) / 2;
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    okButton_->setGeometry(kWidth - 2 * 81 - 4, buttonTop, 75, 25);
    okButton_->setDefault(true);
    okButton_->setAutoDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("Button2"));
    cancelButton_->setGeometry(kWidth - 81 - 4, buttonTop, 75, 25);
    // An auto-default button becomes the default while it has the focus. With that off here and on
    // the pages' push buttons, Enter stays with OK.
    cancelButton_->setAutoDefault(false);
    // Escape rejects the dialog, as the Cancel button does.
    connect(okButton_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

void TfPrefs::BuildFilesPage() {
    TabFileLoc = new QWidget;
    TabFileLoc->setObjectName(QStringLiteral("TabFileLoc"));
    PrefPages->addTab(TabFileLoc, QStringLiteral("Files"));

    // Ties one path box and its "..." button to the members that receive them and to the handler
    // for the click. The double pointers let the loop below assign those members.
    struct Row {
        const char* name;
        const char* caption;
        QLineEdit** box;
        QToolButton** button;
        void (TfPrefs::*pick)();
    };
    const Row rows[] = {
        {"beABFile", "Address Book File   (i.e. ~/Organizer/YourName/Address/address.dat)",
         &beABFile, &beABFileButton, &TfPrefs::beABFileButtonClick},
        {"beDBFile", "Date Book File   (i.e. ~/Organizer/YourName/Datebook/datebook.dat)",
         &beDBFile, &beDBFileButton, &TfPrefs::beDBFileButtonClick},
        {"beMPFile", "MemoPad File   (i.e. ~/Organizer/YourName/Memopad/memopad.dat)", &beMPFile,
         &beMPFileButton, &TfPrefs::beMPFileButtonClick},
        {"beTDFile", "To Do List File   (i.e. ~/Organizer/YourName/Todo/todo.dat)", &beTDFile,
         &beTDFileButton, &TfPrefs::beTDFileButtonClick},
    };
    // Each row takes 37 pixels, so the rows start at 5, 42, 79 and 116, and y ends at 153 for the
    // two buttons under them.
    int y = 5;
    for (const Row& row : rows) {
        MakeLabel(QString::fromLatin1(row.caption), TabFileLoc, 8, y, 380);
        auto* box = new QLineEdit(TabFileLoc);
        box->setObjectName(QLatin1String(row.name));
        box->setGeometry(8, y + 15, 368, 20);
        auto* button = new QToolButton(TabFileLoc);
        button->setObjectName(QLatin1String(row.name) + QStringLiteral("Button"));
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Select File"));
        button->setGeometry(378, y + 15, 20, 20);
        button->setFocusPolicy(Qt::NoFocus);
        *row.box = box;
        *row.button = button;
        // textChanged also reports texts set by code, so a path chosen in a dialog or found by the
        // folder search marks the paths changed just as typing does.
        connect(box, &QLineEdit::textChanged, this, [this] { beFileChange(); });
        // The connection outlives the local rows array, so the lambda takes a copy of the member
        // pointer instead of referring to the row.
        auto pick = row.pick;
        connect(button, &QToolButton::clicked, this, [this, pick] { (this->*pick)(); });
        y += 37;
    }
    reloadButton_ = new QPushButton(QStringLiteral("Reload"), TabFileLoc);
    reloadButton_->setObjectName(QStringLiteral("Button3"));
    reloadButton_->setGeometry(8, y + 2, 75, 24);
    reloadButton_->setAutoDefault(false);
    connect(reloadButton_, &QPushButton::clicked, this, [this] { Button3Click(); });
    folderButton_ = new QPushButton(QStringLiteral("Folder..."), TabFileLoc);
    folderButton_->setObjectName(QStringLiteral("bFolder"));
    folderButton_->setToolTip(QStringLiteral("Find the four files in one folder"));
    folderButton_->setGeometry(89, y + 2, 75, 24);
    folderButton_->setAutoDefault(false);
    connect(folderButton_, &QPushButton::clicked, this, [this] { FolderButtonClick(); });
}

void TfPrefs::BuildDisplayPage() {
    TabDisplay = new QWidget;
    TabDisplay->setObjectName(QStringLiteral("TabDisplay"));
    PrefPages->addTab(TabDisplay, QStringLiteral("Display"));

    cbPrivate = MakeCheck("cbPrivate", QStringLiteral("Show Private Entries"), TabDisplay, 8, 8);
    cbDeleted = MakeCheck("cbDeleted", QStringLiteral("Show Deleted Entries"), TabDisplay, 8, 28);
    cbAlpha = MakeCheck("cbAlpha", QStringLiteral("Alphabetize Memos"), TabDisplay, 8, 48);

    MakeLabel(QStringLiteral("Password"), TabDisplay, 8, 76);
    ePassword = new PasswordBox(TabDisplay);
    ePassword->setObjectName(QStringLiteral("ePassword"));
    ePassword->setGeometry(8, 92, 150, 20);
    // The stored password is cut to 255 characters; the box takes no more than that.
    ePassword->setMaxLength(int(kPasswordMaxLength));
    ePassword->installEventFilter(this);
    // textEdited, unlike textChanged, is not sent for setText, so putting the placeholder in the
    // box does not count as an edit.
    connect(ePassword, &QLineEdit::textEdited, this, [this] { passwordEdited_ = true; });

    // The position of an item is the number kept in the settings: FormShow selects by
    // TrayClickMode and Button1Click stores the index again. Reordering the texts would change
    // what saved values mean; the same holds for rgAddressSort and SortOrder.
    cgClickMode = new RadioGroup(
        QStringLiteral("Tray Icon Left-Click Behavior: "),
        {QStringLiteral("Always Show"), QStringLiteral("Toggle Show/Hide")}, TabDisplay);
    cgClickMode->setObjectName(QStringLiteral("cgClickMode"));
    cgClickMode->setGeometry(184, 4, 211, 56);
    rgAddressSort = new RadioGroup(
        QStringLiteral("Sort Address Book Entries by:"),
        {QStringLiteral("Last Name, First Name"), QStringLiteral("Company, Last Name")},
        TabDisplay);
    rgAddressSort->setObjectName(QStringLiteral("rgAddressSort"));
    rgAddressSort->setGeometry(184, 64, 211, 56);

    MakeLabel(QStringLiteral("Font"), TabDisplay, 8, 138);
    fontBox_ = new QFontComboBox(TabDisplay);
    fontBox_->setObjectName(QStringLiteral("RzFontComboBox1"));
    fontBox_->setGeometry(36, 134, 260, 22);
    connect(fontBox_, &QFontComboBox::currentFontChanged, this, [this] {
        // FormShow and Button4Click move the font box themselves with filling_ set. Without this
        // test their changes would send the face the box settled on back to the host as if the
        // user had picked it.
        if (!filling_) RzFontComboBox1Change();
    });
    defaultFontButton_ = new QPushButton(QStringLiteral("Default"), TabDisplay);
    defaultFontButton_->setObjectName(QStringLiteral("Button4"));
    defaultFontButton_->setGeometry(304, 133, 75, 24);
    defaultFontButton_->setAutoDefault(false);
    connect(defaultFontButton_, &QPushButton::clicked, this, [this] { Button4Click(); });
}

void TfPrefs::BuildDateBookPage() {
    dateBookPage_ = new QWidget;
    dateBookPage_->setObjectName(QStringLiteral("TabSheet1"));
    PrefPages->addTab(dateBookPage_, QStringLiteral("Date Book"));

    MakeLabel(QStringLiteral("Week begins on:"), dateBookPage_, 8, 12);
    cbWeekDay = new QComboBox(dateBookPage_);
    cbWeekDay->setObjectName(QStringLiteral("cbWeekDay"));
    // The index is the stored WeekStartDay, 0 for Sunday and 1 for Monday, so the order must stay.
    cbWeekDay->addItems({QStringLiteral("Sunday"), QStringLiteral("Monday")});
    cbWeekDay->setGeometry(96, 8, 90, 22);

    // Index 1, "24 Hour", stands for MilitaryTime being true; both FormShow and Button1Click
    // depend on it.
    rgTimeFormat =
        new RadioGroup(QStringLiteral("Time Format"),
                       {QStringLiteral("12 Hour"), QStringLiteral("24 Hour")}, dateBookPage_);
    rgTimeFormat->setObjectName(QStringLiteral("rgTimeFormat"));
    rgTimeFormat->setGeometry(224, 4, 171, 56);

    MakeLabel(QStringLiteral("Start Time:"), dateBookPage_, 8, 44);
    eStartTime = MakeSpin("eStartTime", dateBookPage_, 0, 23);
    eStartTime->setGeometry(72, 40, 50, 22);
    MakeLabel(QStringLiteral(":00"), dateBookPage_, 126, 44);
    MakeLabel(QStringLiteral("End Time:"), dateBookPage_, 8, 72);
    eEndTime = MakeSpin("eEndTime", dateBookPage_, 0, 23);
    eEndTime->setGeometry(72, 68, 50, 22);
    MakeLabel(QStringLiteral(":00"), dateBookPage_, 126, 72);

    cbShowTimed =
        MakeCheck("cbShowTimed", QStringLiteral("Show Timed Events"), dateBookPage_, 8, 102);
    cbShowUntimed =
        MakeCheck("cbShowUntimed", QStringLiteral("Show Untimed Events"), dateBookPage_, 8, 122);
    cbAlarmsEnabled =
        MakeCheck("cbAlarmsEnabled", QStringLiteral("Enable Alarms"), dateBookPage_, 8, 142);

    // Never shown: they only carry their settings from the dialog's read to its write.
    chSounds = MakeCheck("chSounds", QStringLiteral("Alarm Sound"), dateBookPage_, 224, 72, 90);
    eAlarmWAV = new QLineEdit(dateBookPage_);
    eAlarmWAV->setObjectName(QStringLiteral("eAlarmWAV"));
    eAlarmWAV->setGeometry(316, 70, 80, 20);
    cbShowMissedAlarms =
        MakeCheck("cbShowMissedAlarms", QStringLiteral("Show missed alarms at startup"),
                  dateBookPage_, 224, 100);
    lForUpTo = MakeLabel(QStringLiteral("For up to "), dateBookPage_, 240, 124);
    RzSEDays = MakeSpin("RzSEDays", dateBookPage_, 0, 30);
    RzSEDays->setGeometry(292, 120, 45, 22);
    lDays = MakeLabel(QStringLiteral("days"), dateBookPage_, 342, 124);
    lForUpTo->setObjectName(QStringLiteral("lForUpTo"));
    lDays->setObjectName(QStringLiteral("lDays"));
    // The element type is spelled out because the pointers are of different widget classes, from
    // which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{chSounds, eAlarmWAV, cbShowMissedAlarms,
                                                      lForUpTo, RzSEDays, lDays})
        w->setVisible(false);
    connect(cbShowMissedAlarms, &QCheckBox::toggled, this, [this] { cbShowMissedAlarmsClick(); });
    connect(chSounds, &QCheckBox::toggled, this, [this] { chSoundsClick(); });
}

void TfPrefs::BuildFiltersPage() {
    TabFilters = new QWidget;
    TabFilters->setObjectName(QStringLiteral("TabFilters"));
    PrefPages->addTab(TabFilters, QStringLiteral("Filters"));

    filterGroup_ = new QButtonGroup(this);
    rbNoFilter = new QRadioButton(QStringLiteral("No Filter"), TabFilters);
    rbNoFilter->setObjectName(QStringLiteral("rbNoFilter"));
    rbNoFilter->setGeometry(8, 12, 220, 18);
    rbHilight = new QRadioButton(QStringLiteral("Hilight Entries Containing:"), TabFilters);
    rbHilight->setObjectName(QStringLiteral("rbHilight"));
    rbHilight->setGeometry(8, 36, 220, 18);
    rbShowonly = new QRadioButton(QStringLiteral("Show Entries Containing:"), TabFilters);
    rbShowonly->setObjectName(QStringLiteral("rbShowonly"));
    rbShowonly->setGeometry(8, 60, 220, 18);
    // The ids are the host's filter modes, so checkedId() can be stored as FilterType directly. It
    // gives -1 while no button is ticked.
    filterGroup_->addButton(rbNoFilter, 0);
    filterGroup_->addButton(rbHilight, 1);
    filterGroup_->addButton(rbShowonly, 2);

    FindStr = new QLineEdit(TabFilters);
    FindStr->setObjectName(QStringLiteral("FindStr"));
    FindStr->setGeometry(26, 88, 250, 20);
    // A line edit does not own its validator; making FindStr the parent gets it deleted along with
    // the box.
    FindStr->setValidator(new UpperCaseValidator(FindStr));
}

void TfPrefs::BuildAboutPage() {
    TabAbout = new QWidget;
    TabAbout->setObjectName(QStringLiteral("TabAbout"));
    PrefPages->addTab(TabAbout, QStringLiteral("About"));

    logoImage_ = new QLabel(TabAbout);
    logoImage_->setObjectName(QStringLiteral("Image1"));
    logoImage_->setGeometry(8, 10, 114, 41);
    logoImage_->setPixmap(QPixmap(QStringLiteral(":/about.png")));

    lVersion = new QLabel(QString::fromLatin1(kVersionLine), TabAbout);
    lVersion->setObjectName(QStringLiteral("lVersion"));
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setPixelSize(20);
    versionFont.setBold(true);
    lVersion->setFont(versionFont);
    lVersion->setGeometry(132, 18, 270, 24);

    QLabel* visit =
        MakeLabel(QStringLiteral("For the latest version, visit my web site at "), TabAbout, 8, 72);
    webAddressLabel_ = new UrlLabel(QString::fromLatin1(kWebAddress), TabAbout);
    webAddressLabel_->setObjectName(QStringLiteral("UrlLabel1"));
    webAddressLabel_->adjustSize();
    // The label before it was sized to its text, so its x plus its width is where the sentence
    // ends and the address continues it.
    webAddressLabel_->move(visit->x() + visit->width(), 72);
}

// Runs last in the constructor because it needs PrefPages. The path boxes are still empty here;
// FormShow fills them later and may set pathChanged_ again.
void TfPrefs::FormCreate() {
    pathChanged_ = false;
    PrefPages->setCurrentIndex(kFiles);
}

// Opens on whichever tab is current: Files after construction, or the tab last used if the same
// dialog is run again.
int TfPrefs::Execute() {
    return exec();
}

int TfPrefs::Execute(Page page) {
    PrefPages->setCurrentIndex(page);
    return exec();
}

TfPrefs::Page TfPrefs::CurrentPage() const {
    return Page(PrefPages->currentIndex());
}

void TfPrefs::showEvent(QShowEvent* event) {
    CentreOnScreen(this);
    // The controls are filled before the base class handles the event. Guarded turns a failure,
    // such as one while reading the settings, into a message, since an exception must not leave a
    // Qt event handler.
    Guarded([this] { FormShow(); });
    QDialog::showEvent(event);
}

bool TfPrefs::eventFilter(QObject* watched, QEvent* event) {
    // While the box holds the placeholder, typing replaces it instead of adding to it.
    if (watched == ePassword && event->type() == QEvent::FocusIn && !passwordEdited_)
        QTimer::singleShot(0, ePassword, [box = ePassword] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

// Called for each show, so a dialog opened again starts from the settings file and the host's
// present state rather than from edits that were cancelled.
void TfPrefs::FormShow() {
    filling_ = true;
    // The find text, the filter mode and the font name are taken from the host, as the window has
    // them now, while the other controls are filled from the settings file.
    FindStr->setText(host_.FindText());

    Settings d = ReadSettings(host_.SettingsPath(), kDialogRead);
    // A run on a folder shows its own paths, so that OK keeps the files on show.
    if (const auto run = host_.FolderRunPaths()) {
        // The host's array is in the order memo pad, address book, date book, to-do list, which
        // differs from the order of the rows on the Files page.
        d.MemoPadFile = (*run)[0];
        d.AddressBookFile = (*run)[1];
        d.DateBookFile = (*run)[2];
        d.ToDoListFile = (*run)[3];
    }
    // Setting a box to a different text marks the paths changed, as typing does.
    const std::pair<QLineEdit*, const std::string*> paths[] = {{beMPFile, &d.MemoPadFile},
                                                               {beABFile, &d.AddressBookFile},
                                                               {beDBFile, &d.DateBookFile},
                                                               {beTDFile, &d.ToDoListFile}};
    storedPaths_.clear();
    for (const auto& [box, path] : paths) {
        // The path's bytes are kept beside the shown text so that BoxPath can return them
        // unchanged.
        storedPaths_[box] = *path;
        box->setText(FromUtf8(*path));
    }
    cbPrivate->setChecked(d.ShowPrivate);
    cbDeleted->setChecked(d.ShowDeleted);
    // The combo box can show only 0 and 1. A stored 6 leaves it without a selection, and
    // Button1Click then writes this remembered 6 back unless the user picks a day.
    weekStartDayRead_ = d.WeekStartDay;
    cbWeekDay->setCurrentIndex(
        d.WeekStartDay >= 0 && d.WeekStartDay < cbWeekDay->count() ? d.WeekStartDay : -1);
    cgClickMode->SetItemIndex(d.TrayClickMode);
    rgAddressSort->SetItemIndex(d.SortOrder);
    cbAlarmsEnabled->setChecked(d.AlarmsEnabled);
    cbShowTimed->setChecked(d.ShowTimed);
    cbShowUntimed->setChecked(d.ShowUntimed);
    cbAlpha->setChecked(d.AlphaMemos);
    cbShowMissedAlarms->setChecked(d.ShowMissedAlarms);
    RzSEDays->setValue(d.MissedAlarmDays);  // brought into 0..30 by the box
    eAlarmWAV->setText(FromUtf8(d.AlarmWAV));
    chSounds->setChecked(d.AlarmSound);
    // A stored hour of 24 is shown as 23, and that is what OK then writes.
    eStartTime->setValue(std::clamp(d.StartTime, 0, 23));
    eEndTime->setValue(std::clamp(d.EndTime, 0, 23));
    rgTimeFormat->SetItemIndex(d.MilitaryTime ? 1 : 0);

    ePassword->setText(d.PasswordSet ? PasswordPlaceholder() : QString());
    // Forgets an edit from an earlier opening; otherwise OK would hash the placeholder just put in
    // the box.
    passwordEdited_ = false;

    switch (host_.FilterMode()) {
        case 0:
            rbNoFilter->setChecked(true);
            break;
        case 1:
            rbHilight->setChecked(true);
            break;
        case 2:
            rbShowonly->setChecked(true);
            break;
        default:
            break;  // the buttons stay as they were
    }

    const QString fontName = host_.FontName();
    fontBox_->setCurrentFont(QFont(fontName));
    // A name the font box lists under another face (an alias) still shows as the window's.
    if (fontBox_->currentText() != fontName) fontBox_->setEditText(fontName);
    filling_ = false;

    // The toggled signal is sent only when a box changes state. A box that already had the stored
    // state would leave its dependent controls as they were, so both handlers are called directly.
    cbShowMissedAlarmsClick();
    chSoundsClick();
}

// The flag stays set until Button1Click has used it, so several edits still lead to one reload.
void TfPrefs::beFileChange() {
    pathChanged_ = true;
}

// Only the dialog's start path has "~/" expanded. On cancel the box gets its own text back, which
// keeps the "~/" and, being equal, sends no change signal.
void TfPrefs::PickFile(QLineEdit* box) {
    const QString start = box->text();
    const FileOpenRequest request{QtFileFilter(kFileFilter), QStringLiteral("dat"), Expanded(start)};
    const QString chosen = RunFileOpenDialog(this, request);
    box->setText(chosen.isEmpty() ? start : chosen);
}

void TfPrefs::beABFileButtonClick() {
    PickFile(beABFile);
}
void TfPrefs::beDBFileButtonClick() {
    PickFile(beDBFile);
}
void TfPrefs::beMPFileButtonClick() {
    PickFile(beMPFile);
}
void TfPrefs::beTDFileButtonClick() {
    PickFile(beTDFile);
}

// Returns the path behind a box without loss. File names need not be valid UTF-8: a lone byte E9
// is shown as a replacement character, and converting the shown text back would give EF BF BD, the
// name of another file. So while the box still shows the stored path, the stored bytes are
// returned; only a differing text is converted.
std::string TfPrefs::BoxPath(const QLineEdit* box) const {
    auto stored = storedPaths_.find(box);
    if (stored != storedPaths_.end() && box->text() == FromUtf8(stored->second))
        return stored->second;
    return ToUtf8(box->text());
}

// True only when all four paths lead to something; a single empty box is enough to make it false.
// Both the Reload button and OK use it to decide on a load.
bool TfPrefs::BoxFilesExist() const {
    return FileExists(BoxPath(beMPFile)) && FileExists(BoxPath(beABFile)) &&
           FileExists(BoxPath(beDBFile)) && FileExists(BoxPath(beTDFile));
}

void TfPrefs::Button3Click() {
    Guarded([this] {
        // With a path missing, the click does nothing and shows no message.
        if (BoxFilesExist()) host_.LoadAllFiles();
    });
}

void TfPrefs::FolderButtonClick() {
    Guarded([this] {
        // The dialog starts at the folder above the memo pad's, where a user folder's
        // sub-folders are.
        const QString memoPad = Expanded(beMPFile->text());
        // Two steps up from the file: /data/User/Memopad/memopad.dat gives /data/User/Memopad and
        // then /data/User. An empty box gives an empty start, which leaves the dialog at its own
        // default folder.
        const QString start =
            memoPad.isEmpty() ? QString() : QFileInfo(QFileInfo(memoPad).path()).path();
        const FileOpenRequest request{QString(), QString(), start, FileDialogMode::Folder,
                                      QStringLiteral("Folder of the handheld's files")};
        const QString chosen = RunFileOpenDialog(this, request);
        if (chosen.isEmpty()) return;
        const FolderContents found = SearchFolder(ToUtf8(chosen));
        // The boxes must be in the same order as found.files, since one index is used for both.
        QLineEdit* const boxes[] = {beMPFile, beABFile, beDBFile, beTDFile};
        for (size_t i = 0; i < std::size(boxes); ++i) {
            // Recorded before the text is set, as in FormShow, so that BoxPath returns the found
            // file's exact bytes.
            storedPaths_[boxes[i]] = found.files[i].path;
            boxes[i]->setText(FromUtf8(found.files[i].path));
        }
        std::string text = NotFoundText(found);
        if (text.empty()) return;
        // The sentence is added only when a file is missing, as NotFoundText can also have
        // something to say when all four were found.
        if (!found.AllFour()) text += " The boxes of the files not found are left empty.";
        host_.ShowInformation(FromUtf8(text));
    });
}

// The choice goes to the host at once instead of waiting for OK.
void TfPrefs::RzFontComboBox1Change() {
    host_.SetFontName(fontBox_->currentFont().family());
}

void TfPrefs::Button4Click() {
    const QString arial = QStringLiteral("Arial");
    // setCurrentFont sends a change signal, and where Arial is missing the box may report a
    // substitute face. The flag keeps that name from reaching the host.
    filling_ = true;
    fontBox_->setCurrentFont(QFont(arial));
    if (fontBox_->currentText() != arial) fontBox_->setEditText(arial);
    filling_ = false;
    // The name itself, not the face the font box found for it: the setting stays "Arial".
    host_.SetFontName(arial);
}

void TfPrefs::cbShowMissedAlarmsClick() {
    const bool on = cbShowMissedAlarms->isChecked();
    lForUpTo->setEnabled(on);
    lDays->setEnabled(on);
    RzSEDays->setEnabled(on);
}

void TfPrefs::chSoundsClick() {
    eAlarmWAV->setEnabled(chSounds->isChecked());
}

// Runs body and shows the message of a failure through the host, after which the caller carries
// on. A caller that must know whether body reached its end has to record it, as Button1Click does
// with its stored flag. A return inside body leaves only the body.
template <typename F>
void TfPrefs::Guarded(F&& body) {
    RunGuarded(std::forward<F>(body),
               [this](const std::string& message) { host_.ShowError(QString::fromStdString(message)); });
}

void TfPrefs::Button1Click() {
    Settings d;
    std::optional<std::string> password;
    // Set as the last step of the first block, so it is true only when the password was hashed and
    // the file written without an error.
    bool stored = false;
    Guarded([&] {
        // 1. The password, only when the box was edited since the dialog opened.
        if (passwordEdited_) {
            // The current form hashes the UTF-8 text, as the start-up gate does.
            std::string entered = ToUtf8(ePassword->text());
            // The optional gets a value only on this path; an empty one tells WriteSettings that
            // the box was not edited.
            password = MakeStoredPassword(entered);
            WipeSecret(entered);
        }
        // 2. The filter mode; with no button ticked it stays.
        d.FilterType =
            filterGroup_->checkedId() >= 0 ? filterGroup_->checkedId() : host_.FilterMode();

        // 3. The dialog write. Nothing reaches the window before the file holds it all.
        d.MemoPadFile = BoxPath(beMPFile);
        d.AddressBookFile = BoxPath(beABFile);
        d.DateBookFile = BoxPath(beDBFile);
        d.ToDoListFile = BoxPath(beTDFile);
        d.ShowPrivate = cbPrivate->isChecked();
        d.ShowDeleted = cbDeleted->isChecked();
        d.FindString = ToUtf8(FindStr->text());
        d.WeekStartDay =
            cbWeekDay->currentIndex() >= 0 ? cbWeekDay->currentIndex() : weekStartDayRead_;
        d.TrayClickMode = cgClickMode->ItemIndex();
        d.SortOrder = rgAddressSort->ItemIndex();
        d.AlarmsEnabled = cbAlarmsEnabled->isChecked();
        d.ShowTimed = cbShowTimed->isChecked();
        d.ShowUntimed = cbShowUntimed->isChecked();
        d.AlphaMemos = cbAlpha->isChecked();
        // The host already has the chosen font, and its name may differ from the face the font box
        // found, so the name is read from there.
        d.FontName = ToUtf8(host_.FontName());
        d.ShowMissedAlarms = cbShowMissedAlarms->isChecked();
        d.MissedAlarmDays = RzSEDays->value();
        d.AlarmWAV = ToUtf8(eAlarmWAV->text());
        d.AlarmSound = chSounds->isChecked();
        d.StartTime = eStartTime->value();
        d.EndTime = eEndTime->value();
        d.MilitaryTime = rgTimeFormat->ItemIndex() == 1;
        WriteSettings(host_.SettingsPath(), kDialogWrite, d, password);
        stored = true;
    });
    // Placed outside the guarded block so that it also runs after a failed write.
    if (password) WipeSecret(*password);
    if (!stored) return;  // the error was shown; the dialog stays open for Cancel or another try

    // A second block, because the file is already written: an error in here is shown, skips the
    // steps after it and still lets the dialog close.
    Guarded([&] {
        // 4. Into the main window (and its calendar control and date book).
        host_.ApplyPrefs(d);
        // 5. A changed path reloads everything, when all four files are there.
        if (pathChanged_ && BoxFilesExist()) host_.LoadAllFiles();
        // FormShow sets the flag again only if a box's text differs from before, so opening the
        // dialog once more with the same paths and pressing OK does not reload the files.
        pathChanged_ = false;
        // 6. The lists, rebuilt for their categories.
        host_.RebuildLists();
        // 7. The calendar's first day of the week and the tray click mode.
        host_.SetWeekStartDay(d.WeekStartDay);
        host_.SetTrayClickMode(d.TrayClickMode);
    });
    accept();
}

}  // namespace lodestar
