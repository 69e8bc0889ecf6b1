-- The merge game runs itself; its form only offers the way home.
local Define = require("Game/LuaDefine")

MergeUI = Class()

function MergeUI:Awake(node)
    self.homeButton = node:Find("HomeButton"):Get(Button)
end

function MergeUI:OnInit(form)
    form:AddClick(self.homeButton, function()
        GameEntry.Sound:Play(Define.TapSound, "Effect")
        QuickPlayUIForm.Close()
    end)
end

-- The form is in another group than the home screen, which would otherwise be drawn behind it.
local function ShowHome(shown)
    local home = GameEntry.UI and GameEntry.UI:Find(Define.HomeForm)
    if home then home.node.active = shown end
end

function MergeUI:OnOpen() ShowHome(false) end
function MergeUI:OnClose() ShowHome(true) end
