local t = {;} t = {;x=1} t = {1,;} t = {x=1,;1,} t = {&2; ;a=1}
return {1;;2}
