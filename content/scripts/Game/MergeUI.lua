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
