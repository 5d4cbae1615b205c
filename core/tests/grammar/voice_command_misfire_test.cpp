/*
 * Tests the line between dictated speech and voice commands from both sides. One test runs English
 * and Spanish sentences through `parse_voice_command`, each list with its own language flag, and
 * expects no command. The other runs a short table of ordinary-sounding sentences that do give a
 * command and compares the printed form of that command. Both use the parser's entry point, not
 * single forms. Within one language a sentence can stand in only one of the two groups, so a
 * looser grammar shows up as failures in the first test and a stricter one in the second.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "core/grammar/voice_command_parser.h"
#include "core/tests/grammar/voice_command_printing.h"

namespace nuvra {
namespace {

// The parser runs on every dictation, so ordinary speech must never become a command. These are
// sentences people dictate: plain text, text that uses the command words without the wake word,
// names that sound like the wake word but are none of its known misheard forms, and sentences that
// talk about the assistant without commanding it.
constexpr std::string_view english_sentences[] = {
    // Plain dictation.
    "Hi Sarah, thanks for the update on the project.",
    "Let's meet on Thursday at three to go over the budget.",
    "The quarterly numbers look better than we expected.",
    "Please find the signed contract attached.",
    "I'll be working from home tomorrow morning.",
    "Can you send me the slides before the call?",
    "We need to order more paper for the printer.",
    "The train was delayed by twenty minutes again.",
    "Remember to water the plants while I'm away.",
    "My flight lands at seven fifteen in the evening.",
    "Dear team, the office will be closed on Monday.",
    "Could you review the pull request when you have a moment?",
    "The weather forecast says it will rain all weekend.",
    "I think the second option is the safer choice.",
    "Happy birthday! I hope you have a wonderful day.",
    "The meeting has been moved to the large conference room.",
    "Our customers keep asking for a dark mode.",
    "I finished reading the book you lent me.",
    "Dinner is at eight, don't be late.",
    "The invoice number is four five six seven.",
    "Let me know if anything is unclear.",
    "We shipped the new version last night.",
    "Traffic was terrible on the way back.",
    "She said the package should arrive by Friday.",
    "Thanks again for your help with the move.",
    // Command words without the wake word.
    "Please press enter to continue.",
    "Type your name and then hit enter.",
    "If you make a mistake, just undo it.",
    "Copy the address and paste it into the form.",
    "I will copy you on the email.",
    "Add a new task to the board for Monday.",
    "Set a reminder for the dentist appointment.",
    "Open the history book to chapter four.",
    "Open tasks are listed at the bottom of the page.",
    "She took notes during the whole lecture.",
    "Can you make a list of what we need?",
    "Give me a short summary of the meeting.",
    "The translate button is in the top corner.",
    "Search Google for the opening hours.",
    "The file is in the shared drive.",
    "I added the word to my dictionary.",
    "Send me a snippet of the code.",
    "Tag the photos from the trip with the date.",
    "Clip the coupon from the newspaper.",
    "Start recording when everyone has joined.",
    "Stop recording, we are done for today.",
    "Show me the document you mentioned.",
    "Fill out the form and return it by Friday.",
    "Reply to the client before lunch.",
    "The cloud storage is almost full.",
    "Open Visual Studio and run the tests.",
    "Email me when you land.",
    "WhatsApp me the address please.",
    "The cleanup crew arrives at nine.",
    "The transcription of the interview is ready.",
    "Write down the new note in your diary.",
    "He wants a new reminder on his phone.",
    "Let's open the windows, it's hot in here.",
    "Tell me what's up with the server.",
    "Actions speak louder than words.",
    // Names and words that sound like the wake word but are not its known forms.
    "Covi called about the shipment.",
    "Kobe scored forty points last night.",
    "Kofi will bring the drinks.",
    "Kevin, enter the numbers in the sheet.",
    "Cody copied the files to the drive.",
    "The kiwi tastes sour today.",
    "Mr. Kovacs sent the invoice.",
    "Ana Kovač joins the team next week.",
    "Kovic copy editors start on Monday.",
    "The Kovy brothers opened a bakery.",
    "A covey of quail ran across the road.",
    "We walked down to the cove to see the boats.",
    "Corvi history is a new podcast.",
    "The Gobi desert is huge.",
    "Kobi said he will join us later.",
    "Kovo enter the lobby through the side door.",
    "Kavi wrote a lovely poem.",
    "Kövi is a common name in Hungary.",
    "Coffee, enter the details tomorrow.",
    "Go, be brave, and tell her the truth.",
    "Come and see the new garden.",
    "Key venue details are in the brochure.",
    "The co-op venue opens at noon.",
    "Kovalenko will open the session.",
    "I met Nikovic at the airport.",
    "Kovinsky notes are on the shelf.",
    // Sentences that talk about the assistant.
    "I use Kovi to dictate my emails.",
    "Kovi is the best dictation tool I have tried.",
    "My colleague told me about Kovi yesterday.",
    "Thanks, Kovi, that was helpful.",
    "Does Kovi work in Spanish as well?",
    "I asked Kovi to write a summary for me.",
    "Without Kovi I would type all day.",
    "Kovi, what time is it?",
    "Kovi and I finished the report together.",
    "I love how Kovi keeps my notes tidy.",
    "Kovi makes the morning emails much faster.",
    "Tell Kovi to stop listening.",
    "Kovi helps me when my wrist hurts.",
    "The new Kovi update fixed the microphone.",
    "We installed Kovi on every laptop in the office.",
    "Kovi, please wait a moment.",
    "Kovi is open on my other screen.",
    "I told Kovi about the meeting.",
    "Kovi copied nothing because I forgot to select the text.",
    "Is Kovi free for students?",
    "Hey Kovi, good morning.",
    "Kovi's settings are in the tray menu.",
    "Kovi, thanks for the help with the list today.",
    "Our team calls it Kovi.",
    "Who built Kovi in the first place?",
};

// Parsed with the Spanish flag, so the near misses differ from the English ones. "Que tal si
// quedamos el sábado." gives nothing, while "Kovi, qué tal Ana" gives a WhatsApp message: the
// words count only after the wake word. "Ko es una sílaba del japonés." starts with "ko", which in
// Spanish can stand for a cut-off wake word, and stays text because no command phrase follows it.
// "Mi pieza favorita" comes close to "kovi mi pieza", a misheard form of the cleanup command.
constexpr std::string_view spanish_sentences[] = {
    // Dictado normal.
    "Hola Marta, gracias por la información del proyecto.",
    "Nos vemos el jueves a las tres para revisar el presupuesto.",
    "Los números del trimestre son mejores de lo esperado.",
    "Adjunto el contrato firmado.",
    "Mañana trabajo desde casa.",
    "¿Me puedes mandar las diapositivas antes de la llamada?",
    "Tenemos que pedir más papel para la impresora.",
    "El tren llegó con veinte minutos de retraso otra vez.",
    "Acuérdate de regar las plantas mientras no estoy.",
    "Mi vuelo aterriza a las siete y cuarto de la tarde.",
    "Querido equipo, la oficina estará cerrada el lunes.",
    "¿Puedes revisar el documento cuando tengas un momento?",
    "Dicen que va a llover todo el fin de semana.",
    "Creo que la segunda opción es la más segura.",
    "¡Feliz cumpleaños! Que pases un día estupendo.",
    "La reunión se ha movido a la sala grande.",
    "Los clientes siguen pidiendo el modo oscuro.",
    "Terminé de leer el libro que me prestaste.",
    "La cena es a las ocho, no llegues tarde.",
    "El número de factura es cuatro cinco seis siete.",
    "Avísame si algo no está claro.",
    "Publicamos la nueva versión anoche.",
    "Había muchísimo tráfico a la vuelta.",
    "Dijo que el paquete llegaría el viernes.",
    "Gracias otra vez por ayudarme con la mudanza.",
    "Y luego fuimos a la playa con los niños.",
    "¿Qué tal estás? Hace mucho que no hablamos.",
    "Que tal si quedamos el sábado.",
    // Palabras de comandos sin la palabra de activación.
    "Pulsa intro para continuar.",
    "Si te equivocas, puedes deshacer el cambio.",
    "Copia la dirección y pégala en el formulario.",
    "Te pongo en copia del correo.",
    "Añade una nueva tarea al tablero para el lunes.",
    "Pon un nuevo recordatorio para el dentista.",
    "Abre el libro de historia por el capítulo cuatro.",
    "Las tareas abiertas están al final de la página.",
    "Tomó notas durante toda la clase.",
    "¿Puedes hacer una lista de lo que necesitamos?",
    "Dame un resumen corto de la reunión.",
    "Traduce este párrafo al inglés, por favor.",
    "Busca en internet el horario de apertura.",
    "El archivo está en la carpeta compartida.",
    "Añadí la palabra a mi diccionario.",
    "Mándame un fragmento del código.",
    "Etiqueta las fotos del viaje con la fecha.",
    "Recorta el cupón del periódico.",
    "Empieza a grabar cuando estén todos.",
    "Detén la grabación, hemos terminado por hoy.",
    "Muéstrame el documento que mencionaste.",
    "Rellena el formulario y devuélvelo el viernes.",
    "Responde al cliente antes de comer.",
    "El almacenamiento en la nube está casi lleno.",
    "Abre Word y revisa el texto.",
    "Escríbeme un correo cuando llegues.",
    "Mándame la dirección por WhatsApp.",
    "La limpieza empieza a las nueve.",
    "La transcripción de la entrevista ya está lista.",
    "Las acciones de la empresa subieron ayer.",
    "Me empieza a doler la cabeza.",
    "Mi pieza favorita es la de Chopin.",
    "Ni empieza ni termina a tiempo.",
    "El historial médico está en la carpeta azul.",
    "Graba el programa de esta noche.",
    "Pega la foto en el álbum.",
    "Lee el contrato antes de firmarlo.",
    "Completa la frase con tus palabras.",
    "Busca archivo por archivo hasta encontrarlo.",
    // Nombres y palabras parecidas a la palabra de activación.
    "Covi llamó por lo del envío.",
    "Kobe marcó cuarenta puntos anoche.",
    "Kofi traerá las bebidas.",
    "Kevin, copia los números en la hoja.",
    "El kiwi está ácido hoy.",
    "El señor Kovacs mandó la factura.",
    "Ana Kovač empieza la semana que viene.",
    "Los hermanos Kovy abrieron una panadería.",
    "Cobi dijo que vendrá más tarde.",
    "Kavi escribió un poema precioso.",
    "Kövi es un nombre común en Hungría.",
    "Café, intro de la presentación mañana.",
    "Goví es un pueblo pequeño.",
    "Cova, deshacer las maletas lleva tiempo.",
    "Kovacic historial de pagos está en la carpeta.",
    "Lo vi ayer en la tienda.",
    "Yo no lo vi venir.",
    "Ko es una sílaba del japonés.",
    "Covadonga está en Asturias.",
    // Frases que hablan del asistente.
    "Uso Kovi para dictar mis correos.",
    "Kovi es la mejor herramienta de dictado que he probado.",
    "Mi compañera me habló de Kovi ayer.",
    "Gracias, Kovi, me has ayudado mucho.",
    "¿Kovi funciona también en inglés?",
    "Le pedí a Kovi que escribiera un resumen.",
    "Sin Kovi estaría escribiendo todo el día.",
    "Kovi, ¿qué hora es?",
    "Kovi y yo terminamos el informe juntos.",
    "Me encanta cómo Kovi ordena mis notas.",
    "Kovi me ahorra mucho tiempo por las mañanas.",
    "Dile a Kovi que deje de escuchar.",
    "La nueva versión de Kovi arregló el micrófono.",
    "Instalamos Kovi en todos los portátiles.",
    "Kovi, espera un momento por favor.",
    "Kovi está abierto en la otra pantalla.",
    "Le conté a Kovi lo de la reunión.",
    "¿Kovi es gratis para estudiantes?",
    "Hola Kovi, buenos días.",
    "La configuración de Kovi está en la bandeja.",
};

// Ordinary-sounding sentences that a rule does turn into a command, on purpose: the grammar trades
// these rare sentences for recognising what speech recognition makes of the wake word.
struct DeliberateMatch {
  // Handed to the parser as it stands, capitals and punctuation included, since these must not
  // prevent a match: "Go be history." matches with its full stop in place.
  std::string_view text;
  // Picks the grammar, and the outcome depends on it: "Covey tasks" pulls up the tasks in English,
  // while the same words give no command in Spanish.
  bool spanish;
  // Printed when a row fails but compared with nothing, so the test cannot tell when it no longer
  // fits the grammar. A change to a rule has to be carried over here by hand.
  std::string_view rule;
  // The exact text that `voice_command_debug_text` gives, with the payload in it, as in
  // `OpenApp("the door")`. A change to that printing breaks these rows even if parsing stays the
  // same.
  std::string_view command;
};

constexpr DeliberateMatch deliberate_matches[] = {
    {"Kovi, open the door.", false, "a name after \"kovi open\" opens an application",
     "OpenApp(\"the door\")"},
    {"I love Kovi's history", false,
     "the wake word with one more letter is the wake word, and \"kovi history\" ends the utterance",
     "PullUp(History)"},
    {"Go be history.", false, "\"go be\" at the start is the wake word in English", "PullUp(History)"},
    {"Koby enter the room, please kovi enter", false, "\"koby\" is a misheard wake word", "PressEnter"},
    {"Kori, new task for you", false, "\"kori\" is a misheard wake word; \"kovi new task\" begins it",
     "AddTask"},
    {"Ke copy the minutes", false, "a first word \"ke\" is the wake word in English", "Copy"},
    {"Kovi y copia", true, "\"y\" after the wake word is dropped; \"kovi copia\" ends the utterance", "Copy"},
    {"Kovi, qué tal Ana", true, "\"que tal\" after the wake word reads as WhatsApp", "BlankWhatsapp"},
    {"Texto para la lista ko vilista", true, "\"ko vilista\" ends the utterance", "Transform(Bullets)"},
    {"Covey tasks", false, "a first word \"covey\" is the wake word's alias", "PullUp(Tasks)"},
};

// The checks are `EXPECT` and not `ASSERT`, so one run after a grammar change lists every sentence
// that turned into a command, not just the first.
TEST(VoiceCommandMisfire, OrdinarySentencesGiveNoCommand) {
  // A floor for both lists together, so that the sample cannot be thinned out unnoticed. Adding
  // sentences is free; removing them until fewer than 200 remain fails the test, whichever
  // language loses them.
  EXPECT_GE(std::size(english_sentences) + std::size(spanish_sentences), 200u);
  for (const std::string_view sentence : english_sentences) {
    // `std::nullopt` means the utterance stays plain dictation. The sentence goes into the message
    // because all iterations fail at the same source line and could not be told apart otherwise.
    EXPECT_EQ(parse_voice_command(sentence, false), std::nullopt) << sentence;
  }
  for (const std::string_view sentence : spanish_sentences) {
    // Each list is tried only with its own grammar, because phrases and readings of the wake word
    // differ by language: "ko historial" is a command in Spanish and plain text in English.
    EXPECT_EQ(parse_voice_command(sentence, true), std::nullopt) << sentence;
  }
}

// Pins the accepted cost of the grammar: the test fails if a rule is narrowed until one of these
// sentences is plain text again, and also if the sentence starts to give a different command.
TEST(VoiceCommandMisfire, SentencesARuleMatchesOnPurpose) {
  for (const DeliberateMatch& match : deliberate_matches) {
    // The result holds a command, an argument and a tag, of which only the command is compared
    // below. Whole results, with the text around the phrase, are compared in the parser's own
    // tests.
    const auto parsed = parse_voice_command(match.text, match.spanish);
    // Must be an `ASSERT`: the next check dereferences `parsed`, which is undefined for an empty
    // optional. The price is that the first row without a command ends the test and later rows are
    // not tried.
    ASSERT_TRUE(parsed.has_value()) << match.text << ": " << match.rule;
    // `PayloadTexts::Full` puts the payload into the printed text, which the rows rely on: the
    // application must be `the door`, not just any `OpenApp`.
    EXPECT_EQ(voice_command_debug_text(parsed->command, PayloadTexts::Full), match.command)
        << match.text << ": " << match.rule;
  }
}

}  // namespace
}  // namespace nuvra
