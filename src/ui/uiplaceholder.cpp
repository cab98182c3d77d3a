// The windows arrive with the shelf; until then the library holds no code.
