#include "WebEdition.h"

#include "platform/Host.h"

void WebEdition::HTTPSocket1_Error(int) {}
void WebEdition::HTTPSocket1_DownloadComplete(const QString&, int, const HTTPSocket::Headers&,
                                              const platform::FolderItem&) {}
void WebEdition::HTTPSocket1_PageReceived(const QString&, int, const HTTPSocket::Headers&, const QString&) {}
void WebEdition::QueryTimer_Action() {}
bool WebEdition::btnPipit_MouseDown(int, int) { return false; }
void WebEdition::CloseSendMessageWindow() {}

void WebEdition::ShowMyHTML(const MyHTMLRequest& request) {
  lastMyHTML = request;
  ++myHTMLShown;
  platform::host().MsgBox(QStringLiteral("Web view: ") + request.pageName);
}
