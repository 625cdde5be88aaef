// The last three control groups: the last page-area array elements, the toolbar strip,
// the window-level viewers and auxiliary controls, the timers, the HTTP socket and the
// movie players. Every Left and Top below is a window coordinate.

#include "authoring/AuthoringMode.h"
#include "hotspots/HotspotActions.h"
#include "media/InPageMedia.h"
#include "media/MediaWindows.h"
#include "menus/MenuHandlers.h"
#include "quizzes/QuizLaunchers.h"
#include "study/StudyAids.h"
#include "tracking/TrackingSubmission.h"
#include "web/WebEdition.h"
#include "window/Anchors.h"
#include "window/ControlDesign.h"
#include "window/ControlGroups.h"
#include "display/PageDisplay.h"
#include "window/Pages.h"

using namespace design;

namespace {

// A picture button of the strip: a transparent canvas that takes no focus.
Canvas* MakeStripButton(Pages& p, const QString& name, int left, int top, int width, int height, bool visible) {
  // The bar is the parent, so p.buttonbar must be set before the first call; CreateControls6 makes
  // it ahead of its own strip buttons. Qt treats a widget without a parent as a window of its own.
  auto* c = new Canvas(p.buttonbar);
  Place(c, name, -1, left, top, width, height);
  c->Transparent = true;
  // A press on the button leaves the keyboard focus where it was, for instance in efPage.
  c->setFocusPolicy(Qt::NoFocus);
  // A button made visible still appears only once the bar and the well that holds it are shown;
  // CreateControls6 leaves both hidden.
  c->setVisible(visible);
  return c;
}

// The hint pair of a toolbar control.
template <class Enter, class Exit>
void BindHint(ControlInfo* c, Enter enter, Exit exit) {
  // Replaces these two hooks and touches no other, so the call may stand before or after the
  // MouseDown binding of the same control.
  c->events.MouseEnter = enter;
  c->events.MouseExit = exit;
}

// Makes the button hidden; showing it is left to later code. Qt lets Enter press an auto-default
// button in a dialog, so both default flags are turned off to keep Enter in a strip field from
// triggering it.
PushButton* MakeStripPushButton(Pages& p, const QString& name, const QString& caption, int left, int width) {
  auto* b = new PushButton(p.buttonbar);
  Place(b, name, -1, left, 0, width, 22);
  b->setText(caption);
  SetFont(b, 10, false);
  b->setAutoDefault(false);
  b->setDefault(false);
  b->setVisible(false);
  return b;
}

// Only the left edge, the width and the visibility vary; the height of 22 is that of the bar. Font
// and text limit are left to the caller. The colours are set to black on white so that they do not
// depend on the system's palette.
EditFieldTag* MakeStripField(Pages& p, const QString& name, int left, int width, bool visible) {
  auto* f = new EditFieldTag(p.buttonbar);
  Place(f, name, -1, left, 0, width, 22);
  f->setFrame(true);
  f->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetBackColour(f, QColor(255, 255, 255));
  SetTextColour(f, QColor(0, 0, 0));
  f->setVisible(visible);
  return f;
}

ScrollBar* MakeScrollBar(QWidget* parent, const QString& name, Qt::Orientation o, int left, int top, int width,
                         int height, int lineStep, int pageStep) {
  auto* s = new ScrollBar(o, parent);
  Place(s, name, -1, left, top, width, height);
  // Range and value are set before the caller binds ValueChanged, so this setup cannot reach the
  // page display's handlers. Qt keeps the value inside the range, whatever the step sizes.
  s->setRange(0, 100);
  s->setValue(0);
  s->setSingleStep(lineStep);
  s->setPageStep(pageStep);
  s->setTracking(false);  // the value is reported when the thumb is let go
  s->setFocusPolicy(Qt::StrongFocus);
  return s;
}

// The caller picks the place and the ControllerStyle; the other settings are the same for mp1 and
// mp. The parent is the window's content, not the strip, so hiding the toolbar does not hide a
// player.
MoviePlayer* MakeMoviePlayer(Pages& p, const QString& name, int left, int top, int width, int height,
                             int controllerStyle) {
  auto* mp = new MoviePlayer(p.content());
  Place(mp, name, -1, left, top, width, height);
  mp->ControllerStyle = controllerStyle;
  mp->AutoPlay = false;
  mp->Looping = false;
  mp->Palindrome = false;
  mp->PlayerType = 0;
  mp->HasStepButtons = true;
  mp->HasVolumeButton = true;
  mp->HasBorder = true;
  mp->AutoResize = true;
  return mp;
}

}  // namespace

// 7th group: QCM fields 10-19, hotspot labels 40-45, the horizontal scroll bar, the first
// in-page Flash box, then the toolbar's first ten controls.
void CreateControls6(Pages& p) {
  // Each table is indexed from the first number of its run: field 12 takes kQCMLefts[2], which is
  // 277, and label 43 takes kHotSpotLefts[3], which is 135. A longer loop needs a longer table, or
  // it reads past the end.
  constexpr int kQCMLefts[10] = {249, 263, 277, 294, 312, 330, 349, 364, 381, 397};
  for (int i = 10; i <= 19; ++i) MakeQCMField(p, i, kQCMLefts[i - 10]);
  constexpr int kHotSpotLefts[6] = {35, 77, 97, 135, 155, 180};
  for (int i = 40; i <= 45; ++i) MakeHotSpot(p, i, kHotSpotLefts[i - 40], 249);

  // The hooks below capture component references, not copies. They stay valid after this function
  // returns, but the components must exist before the controls are made and must live as long as
  // events can arrive.
  PageDisplay& d = p.display();
  // The scroll bar runs along the window's bottom edge, outside the page canvas, so it lies
  // on the page panel, where the page canvas cannot clip it.
  p.hScroll = MakeScrollBar(p.ppMenu->Panel(2), QStringLiteral("hScroll"), Qt::Horizontal, 303, 170, 106, 17, 1, 100);
  LockEdges(p.hScroll, true, false, true, true);
  p.hScroll->events.ValueChanged = [&d] { d.hScroll_ValueChanged(); };

  InPageMedia& m = p.inPageMedia();
  // The hook passes a fixed 0, the same index given to Place, so p.cnFlashM must be empty on entry
  // for the number to match the box's position in the vector. The same holds for p.IP_FlashM
  // below.
  auto* box = new Canvas(p.Page);
  p.cnFlashM.push_back(box);
  Place(box, QStringLiteral("cnFlashM"), 0, 50, 80, 58, 31);
  box->Transparent = true;
  box->setVisible(false);
  box->events.MouseDown = [&m](int x, int y) { return m.cnFlashM_MouseDown(0, x, y); };
  // The view is a sibling of the box, both lying on p.Page, so hiding the box does not hide the
  // view. The floating pair in CreateControls8 is nested instead.
  auto* boxView = new WebView(p.Page);
  p.IP_FlashM.push_back(boxView);
  Place(boxView, QStringLiteral("IP_FlashM"), 0, 45, 83, 46, 29);

  // The toolbar strip and the first ten of its controls.
  auto* well = new ImageWell(p.content());
  // The well holds the bar and the bar holds the strip controls, so hiding either one hides the
  // whole strip.
  p.iwToolBar = well;
  Place(well, QStringLiteral("iwToolBar"), -1, 0, 0, 1030, 24);
  well->setVisible(false);
  LockEdges(well, true, true, true, false);

  MenuHandlers& h = p.menus();
  auto* bar = new Canvas(well);
  // This assignment must come before the first MakeStrip call, since those helpers read
  // p.buttonbar as the parent. The bar runs from 20 to 1030, which is the right edge of the well.
  p.buttonbar = bar;
  Place(bar, QStringLiteral("buttonbar"), -1, 20, 0, 1010, 22);
  bar->Transparent = true;
  bar->setVisible(false);
  LockEdges(bar, true, true, true, false);
  bar->events.MouseEnter = [&h] { h.buttonbar_MouseEnter(); };
  bar->events.MouseDown = [&h](int x, int y) { return h.buttonbar_MouseDown(x, y); };
  bar->events.MouseWheel = [&h](int x, int y, int dx, int dy) { return h.buttonbar_MouseWheel(x, y, dx, dy); };

  // The ampersand marks the shortcut letter in Qt, here M. The press goes to the page display,
  // although the bar's own events go to the menu handlers.
  p.Menu = MakeStripPushButton(p, QStringLiteral("Menu"), QStringLiteral("&Menu"), 223, 50);
  p.Menu->events.Action = [&d] { d.Menu_Action(); };
  p.OpenButton = MakeStripPushButton(p, QStringLiteral("OpenButton"), QStringLiteral("&Open Book"), 122, 69);
  p.OpenButton->events.Action = [&d] { d.OpenButton_Action(); };

  StudyAids& s = p.study();
  // Work and hints are split: the press goes to the study aids, while entering and leaving go to
  // the menu handlers. Most strip buttons below follow this split, with the component that does
  // the work varying.
  p.btnGlossary = MakeStripButton(p, QStringLiteral("btnGlossary"), 73, 0, 37, 22, true);
  p.btnGlossary->events.MouseDown = [&s](int x, int y) { return s.btnGlossary_MouseDown(x, y); };
  BindHint(p.btnGlossary, [&h] { h.btnGlossary_MouseEnter(); }, [&h] { h.btnGlossary_MouseExit(); });

  p.btnAnnotations = MakeStripButton(p, QStringLiteral("btnAnnotations"), 173, 0, 79, 22, true);
  BindHint(p.btnAnnotations, [&h] { h.btnAnnotations_MouseEnter(); }, [&h] { h.btnAnnotations_MouseExit(); });
  p.btnAnnotations->events.MouseDown = [&s](int x, int y) { return s.btnAnnotations_MouseDown(x, y); };

  // This button has no hint pair, but it binds the release as well as the press, so both handlers
  // in the page display have to be kept in step.
  p.btnGoToPageText = MakeStripButton(p, QStringLiteral("btnGoToPageText"), 293, 0, 79, 22, true);
  p.btnGoToPageText->events.MouseDown = [&d](int x, int y) { return d.btnGoToPageText_MouseDown(x, y); };
  p.btnGoToPageText->events.MouseUp = [&d](int x, int y) { d.btnGoToPageText_MouseUp(x, y); };

  p.efPage = MakeStripField(p, QStringLiteral("efPage"), 402, 38, true);
  SetFont(p.efPage, 12, false);
  p.efPage->SetLimitText(5);
  // This attribute concerns the focus ring on macOS and changes nothing on other platforms. The
  // search field in CreateControls7 keeps its ring.
  p.efPage->setAttribute(Qt::WA_MacShowFocusRect, false);
  BindHint(p.efPage, [&h] { h.efPage_MouseEnter(); }, [&h] { h.efPage_MouseExit(); });
  p.efPage->events.MouseDown = [&d](int x, int y) { return d.efPage_MouseDown(x, y); };
  p.efPage->events.KeyDown = [&d](const QString& key) { return d.efPage_KeyDown(key); };
  p.efPage->events.MouseWheel = [&d](int x, int y, int dx, int dy) { return d.efPage_MouseWheel(x, y, dx, dy); };

  // The button starts at 445, five pixels after the page field, which ends at 402 + 38 = 440.
  p.btnGoToPage = MakeStripButton(p, QStringLiteral("btnGoToPage"), 445, 0, 20, 22, true);
  BindHint(p.btnGoToPage, [&h] { h.btnGoToPage_MouseEnter(); }, [&h] { h.btnGoToPage_MouseExit(); });
  p.btnGoToPage->events.MouseDown = [&d](int x, int y) { return d.btnGoToPage_MouseDown(x, y); };

  p.btnPrev = MakeStripButton(p, QStringLiteral("btnPrev"), 471, 0, 79, 22, true);
  BindHint(p.btnPrev, [&h] { h.btnPrev_MouseEnter(); }, [&h] { h.btnPrev_MouseExit(); });
  p.btnPrev->events.MouseDown = [&d](int x, int y) { return d.btnPrev_MouseDown(x, y); };
}

// 8th group: the rest of the toolbar, the window-level auxiliary controls and viewers, the
// first timers and the HTTP socket.
void CreateControls7(Pages& p) {
  // The strip controls below go onto p.buttonbar, so CreateControls6 must have run first. All six
  // components are fetched up front because the hooks capture them.
  PageDisplay& d = p.display();
  MenuHandlers& h = p.menus();
  MediaWindows& media = p.media();
  QuizLaunchers& quiz = p.quizzes();
  StudyAids& s = p.study();
  WebEdition& web = p.web();
  AuthoringMode& a = p.authoring();

  // Previous and next adjoin: btnPrev ends at 471 + 79 = 550, where this one starts. A change to
  // one width or left edge has to be matched in the other, which is made in CreateControls6.
  p.btnNext = MakeStripButton(p, QStringLiteral("btnNext"), 550, 0, 79, 22, true);
  BindHint(p.btnNext, [&h] { h.btnNext_MouseEnter(); }, [&h] { h.btnNext_MouseExit(); });
  p.btnNext->events.MouseDown = [&d](int x, int y) { return d.btnNext_MouseDown(x, y); };

  // Ends at 272 + 21 = 293, exactly where btnGoToPageText begins.
  p.btnGoBack = MakeStripButton(p, QStringLiteral("btnGoBack"), 272, 0, 21, 22, true);
  BindHint(p.btnGoBack, [&h] { h.btnGoBack_MouseEnter(); }, [&h] { h.btnGoBack_MouseExit(); });
  p.btnGoBack->events.MouseDown = [&d](int x, int y) { return d.btnGoBack_MouseDown(x, y); };

  // From here to btnProcess the buttons start hidden, and their places overlap: this one covers
  // 311 to 390 while btnQuiz starts at 353. Shown together as placed, they would cover one
  // another.
  p.btnSpeak = MakeStripButton(p, QStringLiteral("btnSpeak"), 311, 0, 79, 22, false);
  BindHint(p.btnSpeak, [&h] { h.btnSpeak_MouseEnter(); }, [&h] { h.btnSpeak_MouseExit(); });
  p.btnSpeak->events.MouseDown = [&media](int x, int y) { return media.btnSpeak_MouseDown(x, y); };

  p.btnQuiz = MakeStripButton(p, QStringLiteral("btnQuiz"), 353, 0, 79, 22, false);
  BindHint(p.btnQuiz, [&h] { h.btnQuiz_MouseEnter(); }, [&h] { h.btnQuiz_MouseExit(); });
  p.btnQuiz->events.MouseDown = [&quiz](int x, int y) { return quiz.btnQuiz_MouseDown(x, y); };

  p.btnTest = MakeStripButton(p, QStringLiteral("btnTest"), 378, 0, 79, 22, false);
  BindHint(p.btnTest, [&h] { h.btnTest_MouseEnter(); }, [&h] { h.btnTest_MouseExit(); });
  p.btnTest->events.MouseDown = [&quiz](int x, int y) { return quiz.btnTest_MouseDown(x, y); };

  p.btnMidterm = MakeStripButton(p, QStringLiteral("btnMidterm"), 402, 0, 79, 22, false);
  BindHint(p.btnMidterm, [&h] { h.btnMidterm_MouseEnter(); }, [&h] { h.btnMidterm_MouseExit(); });
  p.btnMidterm->events.MouseDown = [&quiz](int x, int y) { return quiz.btnMidterm_MouseDown(x, y); };

  p.btnFinal = MakeStripButton(p, QStringLiteral("btnFinal"), 426, 0, 79, 22, false);
  BindHint(p.btnFinal, [&h] { h.btnFinal_MouseEnter(); }, [&h] { h.btnFinal_MouseExit(); });
  p.btnFinal->events.MouseDown = [&quiz](int x, int y) { return quiz.btnFinal_MouseDown(x, y); };

  p.btnPipit = MakeStripButton(p, QStringLiteral("btnPipit"), 451, 0, 79, 22, false);
  BindHint(p.btnPipit, [&h] { h.btnPipit_MouseEnter(); }, [&h] { h.btnPipit_MouseExit(); });
  p.btnPipit->events.MouseDown = [&web](int x, int y) { return web.btnPipit_MouseDown(x, y); };

  // Like btnGoToPageText and btnZoom, this button needs its release as well as its press, and both
  // go to the authoring mode.
  p.btnProcess = MakeStripButton(p, QStringLiteral("btnProcess"), 467, 0, 79, 22, false);
  BindHint(p.btnProcess, [&h] { h.btnProcess_MouseEnter(); }, [&h] { h.btnProcess_MouseExit(); });
  p.btnProcess->events.MouseDown = [&a](int x, int y) { return a.btnProcess_MouseDown(x, y); };
  p.btnProcess->events.MouseUp = [&a](int x, int y) { a.btnProcess_MouseUp(x, y); };

  p.tfSearch = MakeStripField(p, QStringLiteral("tfSearch"), 566, 100, false);
  // This is real text, not a Qt placeholder: code that reads the field gets these words until
  // something replaces them.
  p.tfSearch->setText(QStringLiteral("Search..."));
  SetFont(p.tfSearch, 11, false, QStringLiteral("Arial"));
  p.tfSearch->SetLimitText(255);
  p.tfSearch->setAttribute(Qt::WA_MacShowFocusRect, true);
  p.tfSearch->events.KeyDown = [&s](const QString& key) { return s.tfSearch_KeyDown(key); };
  p.tfSearch->events.MouseDown = [&s](int x, int y) { return s.tfSearch_MouseDown(x, y); };

  p.btnNotes = MakeStripButton(p, QStringLiteral("btnNotes"), 474, 0, 79, 22, false);
  BindHint(p.btnNotes, [&h] { h.btnNotes_MouseEnter(); }, [&h] { h.btnNotes_MouseExit(); });
  p.btnNotes->events.MouseDown = [&s](int x, int y) { return s.btnNotes_MouseDown(x, y); };

  // Its place, 396 to 475, overlaps several of the hidden buttons above, so it too starts hidden.
  p.btnZoom = MakeStripButton(p, QStringLiteral("btnZoom"), 396, 0, 79, 22, false);
  BindHint(p.btnZoom, [&h] { h.btnZoom_MouseEnter(); }, [&h] { h.btnZoom_MouseExit(); });
  p.btnZoom->events.MouseDown = [&d](int x, int y) { return d.btnZoom_MouseDown(x, y); };
  p.btnZoom->events.MouseUp = [&d](int x, int y) { d.btnZoom_MouseUp(x, y); };

  auto* narration = new Slider(p.buttonbar);
  p.slMovie1 = narration;
  Place(narration, QStringLiteral("slMovie1"), -1, 900, 6, 70, 18);
  // The scale has 1001 positions, and a page step of 5 crosses it in 200 steps. Range and value
  // are set before ValueChanged is bound, so this setup does not reach the media handler.
  narration->setRange(0, 1000);
  narration->setValue(0);
  narration->setSingleStep(1);
  narration->setPageStep(5);
  // While the thumb is dragged, Qt holds back the value change until it is let go, so one drag
  // gives one change instead of a stream of them.
  narration->setTracking(false);
  narration->setTickPosition(QSlider::TicksBelow);
  narration->events.ValueChanged = [&media] { media.slMovie1_ValueChanged(); };
  narration->events.MouseDown = [&media](int x, int y) { return media.slMovie1_MouseDown(x, y); };

  // The two sound buttons differ from the others in the strip: they are 12 by 12, and their hints
  // go to the media windows, not to the menu handlers.
  p.cnStartSound = MakeStripButton(p, QStringLiteral("cnStartSound"), 752, 2, 12, 12, true);
  p.cnStartSound->events.MouseDown = [&media](int x, int y) { return media.cnStartSound_MouseDown(x, y); };
  BindHint(p.cnStartSound, [&media] { media.cnStartSound_MouseEnter(); }, [&media] { media.cnStartSound_MouseExit(); });
  p.cnPauseSound = MakeStripButton(p, QStringLiteral("cnPauseSound"), 785, 2, 12, 12, true);
  p.cnPauseSound->events.MouseDown = [&media](int x, int y) { return media.cnPauseSound_MouseDown(x, y); };
  BindHint(p.cnPauseSound, [&media] { media.cnPauseSound_MouseEnter(); }, [&media] { media.cnPauseSound_MouseExit(); });

  // Window-level auxiliary controls; some lie above the window's top edge, out of sight.
  auto* divider = new Line(p.content());
  p.linDivider = divider;
  // A line is set by its end points, not by Place, so it needs its name given here. It runs level
  // at 22, the lower edge of the button bar.
  divider->setObjectName(QStringLiteral("linDivider"));
  divider->BorderWidth = 1;
  divider->BorderColor = QColor(0, 0, 0);
  divider->SetPoints(5, 22, 652, 22);
  divider->setVisible(false);

  auto* temp = new ImageWell(p.content());
  p.iwTemp = temp;
  // Parked above the window: the lower edge is at -60 + 19 = -41. It is hidden as well, so moving
  // it into the window does not by itself show it.
  Place(temp, QStringLiteral("iwTemp"), -1, 414, -60, 87, 19);
  temp->setVisible(false);

  auto* vidInfo = new HiddenList(2, p.content());
  p.lbVidInfo = vidInfo;
  Place(vidInfo, QStringLiteral("lbVidInfo"), -1, 580, -96, 163, 55);

  // The last two arguments are the period in milliseconds and the mode. Mode 0 leaves a timer off
  // until other code sets its mode; mode 2 has it tick from the start.
  p.tmrMacRefresh = MakeTimer(p, QStringLiteral("tmrMacRefresh"), 500, 0);
  p.tmrMacRefresh->Action = [&d] { d.tmrMacRefresh_Action(); };

  auto* flashView = new WebView(p.content());
  p.IP_Flash = flashView;
  Place(flashView, QStringLiteral("IP_Flash"), -1, 25, 63, 46, 29);
  // This viewer is parked above the window, with its lower edge at -73 + 20 = -53, while IP_Flash
  // lies inside it at 25, 63.
  auto* webView = new WebView(p.content());
  p.IPW_Web = webView;
  Place(webView, QStringLiteral("IPW_Web"), -1, 306, -73, 42, 20);

  p.tmrRefreshPages = MakeTimer(p, QStringLiteral("tmrRefreshPages"), 500, 0);
  p.tmrRefreshPages->Action = [&d] { d.tmrRefreshPages_Action(); };
  // Runs from the start, ten times a second. Ticks come through the event loop, so none can arrive
  // between making the timer and setting its Action on the next line.
  p.PollTimer = MakeTimer(p, QStringLiteral("PollTimer"), 100, 2);
  p.PollTimer->Action = [&h] { h.PollTimer_Action(); };

  // The socket belongs to the window itself, not to its content, and has no place on screen. Its
  // three hooks only pass results on to the web edition.
  auto* socket = new HTTPSocket(&p);
  p.HTTPSocket1 = socket;
  socket->setObjectName(QStringLiteral("HTTPSocket1"));
  socket->Error = [&web](int code) { web.HTTPSocket1_Error(code); };
  socket->DownloadComplete = [&web](const QString& url, int status, const HTTPSocket::Headers& headers,
                                    const platform::FolderItem& file) {
    web.HTTPSocket1_DownloadComplete(url, status, headers, file);
  };
  // A received page arrives as text, whereas a completed download arrives as a file; the two have
  // separate handlers.
  socket->PageReceived = [&web](const QString& url, int status, const HTTPSocket::Headers& headers,
                                const QString& content) { web.HTTPSocket1_PageReceived(url, status, headers, content); };

  HotspotActions& act = p.activation();
  // Ticks five times a second from the start, and CheckExitTimer once a second. QueryTimer waits
  // in mode 0, with a period of ten seconds.
  p.ClipTimer = MakeTimer(p, QStringLiteral("ClipTimer"), 200, 2);
  p.ClipTimer->Action = [&act] { act.ClipTimer_Action(); };
  p.CheckExitTimer = MakeTimer(p, QStringLiteral("CheckExitTimer"), 1000, 2);
  p.CheckExitTimer->Action = [&act] { act.CheckExitTimer_Action(); };
  p.QueryTimer = MakeTimer(p, QStringLiteral("QueryTimer"), 10000, 0);
  p.QueryTimer->Action = [&web] { web.QueryTimer_Action(); };
}

// 9th group: the remaining timers, the vertical scroll bar, the movie players and the first
// members of the picture and floating-frame arrays.
void CreateControls8(Pages& p) {
  // Nothing here lies on the button bar; the controls need only the window's content and these
  // five components.
  PageDisplay& d = p.display();
  AuthoringMode& a = p.authoring();
  InPageMedia& m = p.inPageMedia();
  MediaWindows& media = p.media();
  TrackingSubmission& sub = p.submission();

  p.tmrDrawHot = MakeTimer(p, QStringLiteral("tmrDrawHot"), 100, 0);
  p.tmrDrawHot->Action = [&a] { a.tmrDrawHot_Action(); };
  // Despite the like names, this timer serves the in-page media and runs from the start, while
  // tmrVideoUpdate1 serves the media windows and starts off.
  p.tmrVideoUpdate = MakeTimer(p, QStringLiteral("tmrVideoUpdate"), 1000, 2);
  p.tmrVideoUpdate->Action = [&m] { m.tmrVideoUpdate_Action(); };

  // Both steps are 200, more than the first range of 0 to 100, so until the range is widened a
  // single step goes from one end to the other.
  p.vScroll = MakeScrollBar(p.content(), QStringLiteral("vScroll"), Qt::Vertical, 1015, 204, 17, 101, 200, 200);
  LockEdges(p.vScroll, false, true, true, true);
  p.vScroll->events.ValueChanged = [&d] { d.vScroll_ValueChanged(); };

  // Parked above the window, with its lower edge at -86 + 18 = -68; mp below ends at -151 + 62 =
  // -89.
  p.mp1 = MakeMoviePlayer(p, QStringLiteral("mp1"), 73, -86, 160, 18, 1);
  p.tmrVideoUpdate1 = MakeTimer(p, QStringLiteral("tmrVideoUpdate1"), 100, 0);
  p.tmrVideoUpdate1->Action = [&media] { media.tmrVideoUpdate1_Action(); };
  // Starts off, with a period of six seconds. Because it is held, a tick under a modal window is
  // noted and runs about 100 ms or less after the last one closes, once, however many periods
  // passed.
  p.tmrAutoAdvance = MakeTimer(p, QStringLiteral("tmrAutoAdvance"), 6000, 0);
  p.tmrAutoAdvance->Action = [&d] { d.tmrAutoAdvance_Action(); };
  // No page turns under a prompt or a quiz: the handler that asked still works on this page.
  p.tmrAutoAdvance->SetHeldByPrompts(true);
  p.mp = MakeMoviePlayer(p, QStringLiteral("mp"), 825, -151, 80, 62, 2);

  auto* gif = new Canvas(p.content());
  // The first member of its array, parked with its lower edge at -208 + 25 = -183. Place gets
  // index 0, which matches the position only if the vector was empty.
  p.GIFCanvas.push_back(gif);
  Place(gif, QStringLiteral("GIFCanvas"), 0, 265, -208, 29, 25);
  gif->Transparent = true;

  auto* floatFrame = new Canvas(p.content());
  p.cnFlashWinM.push_back(floatFrame);
  Place(floatFrame, QStringLiteral("cnFlashWinM"), 0, 513, 110, 120, 135);
  floatFrame->Transparent = true;
  floatFrame->setVisible(false);
  floatFrame->events.MouseDown = [&m](int x, int y) { return m.cnFlashWinM_MouseDown(0, x, y); };
  // The view is a child of the frame, so it hides and moves with it. In window coordinates it
  // starts 6 pixels in from the left and top, and ends 6 before the right edge (627 against 633)
  // and 7 before the bottom (238 against 245).
  auto* floatView = new WebView(floatFrame);
  p.IP_FlashWinM.push_back(floatView);
  Place(floatView, QStringLiteral("IP_FlashWinM"), 0, 519, 116, 108, 122);

  // Made off like the other mode 0 timers; once switched on, it reaches the tracking submission
  // after one second.
  p.tmrSubmitBackup = MakeTimer(p, QStringLiteral("tmrSubmitBackup"), 1000, 0);
  p.tmrSubmitBackup->Action = [&sub] { sub.tmrSubmitBackup_Action(); };
}
