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

-- A button that closes its dialog and hands its own name back to DoModal;
-- its label is the string id given, else its name.
function ChoiceButton(name, x, y, label)
  return SampleButton(name, x, y, label or name, function() CloseWindow(name) end)
end

-- A dialog with a question and its buttons ({ name, x, y, label }, one or
-- more) that close it with their names.
function TwoChoiceDialog(d)
  local dialog = { name = d.name, x = d.x, y = d.y, w = d.w, h = d.h,
    Bitmap{ name = d.name .. "_background", x = 0, y = 0, image = "sample/background", scale = d.scale },
    Text{ name = d.name .. "_question", x = 0, y = 20, w = d.w, h = 30, label = d.question, font = kSampleFont },
  }
  for i = 1, table.getn(d) do
    table.insert(dialog, ChoiceButton(d[i][1], d[i][2], d[i][3], d[i][4]))
  end
  return Window(dialog)
end
