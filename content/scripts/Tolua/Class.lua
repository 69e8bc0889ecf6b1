-- A module table whose New makes instances, as the Lua-table behaviours expect: Home = Class().
function Class()
    local class = {}
    class.__index = class
    function class:New() return setmetatable({}, self) end
    return class
end
