// Answers to the program as console lines "modulino<TAB>secret<TAB>json". A scene's scripts run in
// this page and may write to the console or replace any global: the secret, known only to this
// module, marks the lines the program takes, and what writes them was taken before any scene ran.

const log       = console .log .bind (console);
const stringify = JSON .stringify;
let   secret    = null;

export function begin (key)
{
   if (secret === null && typeof key === "string")
      secret = key;
}

// A toJSON a script put on a prototype is passed over: each value is written as it stands.
function asItStands (key, value)
{
   return this [key];
}

export function report (kind, data = { })
{
   if (secret !== null)
      log ("modulino\t" + secret + "\t" + stringify ({ ...data, kind }, asItStands));
}

// The reporter for the export, to the program that knows the secret.
export function reporter (key)
{
   return secret !== null && key === secret ? report : null;
}

// X_ITE's message shows the line at fault, which may be the whole of a big file.
const MessageLength = 4096;

export function reportFailure (error)
{
   report ("failed", { message: String (error .message ?? error) .slice (0, MessageLength) });
}
