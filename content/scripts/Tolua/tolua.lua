-- Runs first in every script state: the part of the binding that is written in Lua.
require("Frame")
require("Vectors")
require("Class")
