#pragma once
class QApplication;
// The handheld look: large touch targets, a readable font with Korean and Vietnamese glyphs, a
// dark header, a light footer.
void ApplyHandheldStyle(QApplication& app);
