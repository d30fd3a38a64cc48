import { browser } from "../browser.js";
import { lineValues } from "../pieceLine.js";

// The stand-in's top node → its record, which answers in place of an instance.
export const standIns = new WeakMap ();

// What a stand-in answers in place of an instance: its named nodes, its line's fields.
export function standInRecord (line, instance)
{
   return {
      line,
      kind: instance, // the instance it copies
      named: new Map (),
      top: null,
      lineFields: [ ], // the fields of its nodes that take a value of the line: { field, from }
      fields: new Map (),
      getBody () { return this; },
      getTypeName () { return "Dilek"; },
      getRootNodes () { return [{ getValue: () => this .top }]; },
      getNamedNode (name)
      {
         const node = this .named .get (name);

         if (!node)
            throw new Error (`Unknown named node '${name}'.`);

         return { getValue: () => node };
      },
      getField (name)
      {
         if (!this .fields .has (name))
         {
            const field = instance .getField (name) .create ();

            field .fromString (lineValues (this .line) [name], browser .currentScene);
            this .fields .set (name, field);
         }

         return this .fields .get (name);
      },
   };
}
