#include "TrackingSubmission.h"

void TrackingSubmission::tmrSubmitBackup_Action() {}
