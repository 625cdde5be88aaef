#pragma once
// An image well: a control that shows a picture (its backdrop) and raises no events.

#include "window/Controls.h"

class ImageWell : public Canvas {
 public:
  using Canvas::Canvas;
};
