#include "dialogs/Where.h"

Tfind::Tfind(QWidget* parent) : DialogBase(parent) { finishSetup(false); }
void Tfind::showMissing(const QString&) { showDialog(); }
