-- The spot-the-difference prototype, reached from the developer menu: two
-- versions of a picture side by side, two differences between them. Quit
-- goes back to the developer menu.
ReadFile("screens/styles.lua")
local spot = "prototype/spot/"
local function Object(x, y)
  return { image = spot .. "sample_star", layer = 2, x = x, y = y }
end
SpotGame{ name = "spotgame", x = 0, y = 0, w = 800, h = 600,
  level = {
    backgroundbw = spot .. "sample_bw",
    background = spot .. "sample_colour",
    original = { Object(200, 230), Object(300, 380) },
    alternate = { Object(500, 230), Object(600, 380) },
  },
  SpotView{ name = "view", x = 0, y = 0, w = 800, h = 600 },
  SampleButton("quit", 620, 520, "spot_quit", function() SpotGameOnBtnQuitClick() end),
}()
