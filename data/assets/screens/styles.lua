-- Shared looks of the sample screens.
kSampleFont = { "__DEFAULT", 18, Color(255, 255, 255) }
kSampleDarkFont = { "__DEFAULT", 18, Color(20, 20, 30) }
-- A button's images in the order of its layers: push buttons up, pressed,
-- under the pointer; radio buttons off, on, under the pointer while off, and
-- under the pointer while on.
kSampleButtonGraphics = { "sample/button_up", "sample/button_down", "sample/button_over" }
kSampleRadioGraphics = { "sample/radio_off", "sample/radio_on", "sample/radio_over", "sample/radio_down" }

-- A push button of the sample look whose label is a string id; the command
-- runs when it is pressed. Escape presses a cancel button too.
function SampleButton(name, x, y, label, command, close, cancel)
  return Button{ name = name, x = x, y = y, graphics = kSampleButtonGraphics,
    sound = "sample/click", rolloversound = "sample/hover", command = command, close = close, cancel = cancel,
    Text{ name = name .. "_label", x = 0, y = 8, w = 160, h = 24, label = label, font = kSampleFont,
      flags = kHAlignCenter },
  }
end

-- A smaller push button (110 x 32), for the corner of a screen: Skip,
-- Reset, Main menu.
kSmallButtonGraphics = { "sample/smallbutton_up", "sample/smallbutton_down", "sample/smallbutton_over" }
kSmallFont = { "__DEFAULT", 16, Color(255, 255, 255) }
function SmallButton(name, x, y, label, command, cancel)
  return Button{ name = name, x = x, y = y, graphics = kSmallButtonGraphics,
    sound = "sample/click", rolloversound = "sample/hover", command = command, cancel = cancel,
    Text{ name = name .. "_label", x = 0, y = 7, w = 110, h = 20, label = label, font = kSmallFont,
      flags = kHAlignCenter },
  }
end
-- Where a screen's corner button sits: the top right, clear of the
-- heads-up display below and of what the screens show under the top edge.
kCornerX, kCornerY = 684, 6

-- A dialog's background: a panel of the dialog's size (one of the sizes
-- data/sample/samplescreen.py paints).
function Panel(name, w, h)
  return Bitmap{ name = name, x = 0, y = 0, image = "sample/panel_" .. w .. "x" .. h }
end

-- A button that closes its dialog and hands its own name back to DoModal;
-- its label is the string id given, else its name.
function ChoiceButton(name, x, y, label)
  return SampleButton(name, x, y, label or name, function() CloseWindow(name) end)
end

-- A dialog with a question and its buttons ({ name, x, y, label }, one or
-- more) that close it with their names.
function TwoChoiceDialog(d)
  local dialog = { name = d.name, x = d.x, y = d.y, w = d.w, h = d.h,
    Panel(d.name .. "_background", d.w, d.h),
    Text{ name = d.name .. "_question", x = 0, y = 20, w = d.w, h = 30, label = d.question, font = kSampleFont },
  }
  for i = 1, table.getn(d) do
    table.insert(dialog, ChoiceButton(d[i][1], d[i][2], d[i][3], d[i][4]))
  end
  return Window(dialog)
end
