// Everything a window built on the toolkit needs, in one include.
#pragma once

#include "Application.h"
#include "Control.h"
#include "Form.h"
#include "Keys.h"
#include "Label.h"
#include "Picture.h"
#include "Timer.h"
