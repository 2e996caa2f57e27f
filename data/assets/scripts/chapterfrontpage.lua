-- Chapter 1's front page: the sample front page's screen under a flow name
-- of its own ("scripts/chapterfrontpage.lua"), so that its next is the
-- chapter's first story scene.
ReadFile("scripts/newspaper01.lua")
